// The file handle owns its descriptor and says why it failed; the two extension rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/dos.h"
#include "tests/harness.h"

namespace dos {
namespace {

using testing_support::FreshTempDir;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// Checks file handles against real files in fresh temporary directories, then the two rules for
// finding the dot of an extension. Writing to a created file leaves the old contents under the
// name until Close, so the tests read back either after Close or to show that it was skipped.
// DescriptorOpen asks the system about a bare number, which fails with -1 once that number is
// closed; tests therefore copy fd out before the handle gives it up.
bool DescriptorOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(DosFileHandle, ClosesItsDescriptorWhenItGoesAway) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/in.ans", "text");
    int fd = -1;
    {
        File file;
        ASSERT_TRUE(Open(dir + "/in.ans", file));
        fd = file.fd;
        EXPECT_TRUE(DescriptorOpen(fd));
    }
    // Nothing may open a file between the scope's end and this check: the system hands out the
    // lowest free number, so fd would look open again.
    EXPECT_FALSE(DescriptorOpen(fd));
}

TEST(DosFileHandle, AnUnclosedNewFileIsDroppedAndTheOldOneKept) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/out.ans", "old");
    {
        File file;
        ASSERT_TRUE(Create(dir + "/out.ans", file));
        EXPECT_TRUE(Write(file, std::string("new")));
    }
    EXPECT_EQ(ReadFile(dir + "/out.ans"), "old");
    // A single entry means the unclosed handle left no second file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

// The check finds the file a name means (here one in other letters); the create made from the
// check's answer replaces that file, as a create from the name does.
TEST(DosFileHandle, ACreateFromTheCheckGoesWhereTheCheckFoundTheName) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/Out.Bin", "old");
    File probe;
    ASSERT_TRUE(CanCreate(dir + "/OUT.BIN", probe));
    EXPECT_EQ(probe.path, dir + "/Out.Bin");
    File file;
    ASSERT_TRUE(CreateChecked(probe.path, file));
    EXPECT_TRUE(file.replacing);
    EXPECT_TRUE(Write(file, std::string("new")));
    EXPECT_TRUE(Close(file));
    EXPECT_EQ(ReadFile(dir + "/Out.Bin"), "new");
    // Two entries would mean OUT.BIN was made beside Out.Bin, as a case-sensitive file system
    // allows.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

TEST(DosFileHandle, MovesTheDescriptorOnce) {
    std::string dir = FreshTempDir();
    File first;
    ASSERT_TRUE(Create(dir + "/out.bin", first));
    int fd = first.fd;
    File second = std::move(first);
    // With -1 here, the emptied handle cannot close the descriptor its successor now owns.
    EXPECT_EQ(first.fd, -1);
    EXPECT_EQ(second.fd, fd);
    File third;
    third = std::move(second);
    EXPECT_TRUE(DescriptorOpen(fd));
    EXPECT_TRUE(Write(third, std::string("moved")));
    EXPECT_TRUE(Close(third));
    EXPECT_EQ(ReadFile(dir + "/out.bin"), "moved");
}

struct FailureCase {
    const char* what;
    const char* name;  // under a fresh directory holding the folder "dir"
    bool create;
    int error;
};

// A read-only POSIX open of a folder succeeds, so the second row holds Open to refusing one
// anyway.
const FailureCase kFailures[] = {
    {"open a missing file", "missing.ans", false, ENOENT},
    {"open a folder", "dir", false, EISDIR},
    {"create in a missing folder", "none/out.ans", true, ENOENT},
    {"create over a folder", "dir", true, EISDIR},
};

TEST(DosFileHandle, FailuresCarryTheirErrno) {
    for (const FailureCase& c : kFailures) {
        std::string dir = FreshTempDir();
        fs::create_directory(dir + "/dir");
        File file;
        bool done = c.create ? Create(dir + "/" + c.name, file) : Open(dir + "/" + c.name, file);
        EXPECT_FALSE(done) << c.what;
        EXPECT_EQ(file.error, c.error) << c.what;
        EXPECT_EQ(FailureText(file), std::strerror(c.error)) << c.what;
    }
}

struct DotCase {
    const char* name;
    size_t typed;  // ExtensionDot
    size_t mask;   // MaskExtensionDot
};

constexpr size_t kNone = std::string::npos;
// "a.tar.bin" has dots at 1 and 5: the typed rule takes 1, the mask rule 5. For ".." the mask rule
// finds none, although its last dot is at 1.
const DotCase kDots[] = {
    {"a.tar.bin", 1, 5}, {"LOGO.ANS", 4, 4}, {"logo", kNone, kNone},
    {"..", 0, kNone},    {".", 0, kNone},
};

TEST(DosNames, TypedNamesSplitAtTheFirstDotAndMasksAtTheLast) {
    for (const DotCase& c : kDots) {
        EXPECT_EQ(ExtensionDot(c.name), c.typed) << c.name;
        EXPECT_EQ(MaskExtensionDot(c.name), c.mask) << c.name;
    }
}

}  // namespace
}  // namespace dos
