#include <gtest/gtest.h>

#include "editor/screen.h"
#include "tests/harness.h"

namespace editor {
namespace {

using testing_support::FreshMachine;

TEST(CellAccessors, OutsideTheScreenReadsZeroAndWritesNothing) {
    FreshMachine();
    PutCell(1, 1, 0x1E, 'A');
    PageCopy before;
    CopyScreenTo(before);
    const int outside[][2] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {0, 0}, {81, 26}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(GetChar(x, y), 0) << x << "," << y;
        EXPECT_EQ(GetAttr(x, y), 0) << x << "," << y;
        PutAttr(x, y, 0x4F);
        PutCell(x, y, 0x4F, 'Z');
    }
    PageCopy after;
    CopyScreenTo(after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(GetChar(1, 1), 'A');
    EXPECT_EQ(GetAttr(1, 1), 0x1E);
}

}  // namespace
}  // namespace editor
