// The format table: every row can be told apart and shown.
#include "editor/formats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace editor {
namespace {

constexpr size_t kMenuNameWidth = 27;  // the menu's 32 columns less " [X]  "
constexpr size_t kExtensionLength = 3;

TEST(FormatTable, LettersAreUniqueInEachDirectionAndEveryRowHasItsEntry) {
    // The two directions have separate sets, because a letter may serve both, as S does.
    // insert().second is false for a letter already seen.
    std::set<char> inputs, outputs;
    for (const InputFormat& format : kInputFormats) {
        EXPECT_TRUE(inputs.insert(format.letter).second) << format.letter;
        EXPECT_NE(format.read, nullptr) << format.letter;
        EXPECT_LE(std::string(format.extension).size(), kExtensionLength) << format.letter;
    }
    for (const OutputFormat& format : kOutputFormats) {
        EXPECT_TRUE(outputs.insert(format.letter).second) << format.letter;
        EXPECT_NE(format.write, nullptr) << format.letter;
        EXPECT_LE(std::string(format.menuName).size(), kMenuNameWidth) << format.letter;
        EXPECT_LE(std::string(format.extension).size(), kExtensionLength) << format.letter;
    }
}

struct NameCase {
    const char* name;
    char input, output;  // 0: no format
};

// The cases fix the matching rules: a dot in a directory name does not start the extension, case
// is ignored, and .ansi still finds the format of .ans. An extension may have a format in one
// direction only, as .c does.
const NameCase kNames[] = {
    {"art.ans", 'A', 'N'},     {"dir.v1/ART.BIN", 'B', 'D'},
    {"notes.Asc", 'S', 'S'},   {"prompt.bat", 0, 0},
    {"guide.ngs", 0, 0},       {"x.c", 0, 'C'},
    {"screen.ansi", 'A', 'N'}, {"noext", 0, 0},
};

TEST(FormatTable, ANameFindsItsFormatByTheTypedExtension) {
    for (const NameCase& c : kNames) {
        const InputFormat* input = InputFormatOfName(c.name);
        const OutputFormat* output = OutputFormatOfName(c.name);
        EXPECT_EQ(input != nullptr ? input->letter : 0, c.input) << c.name;
        EXPECT_EQ(output != nullptr ? output->letter : 0, c.output) << c.name;
    }
    EXPECT_EQ(PickerMask(FindInputFormat('A')->extension), "*.ANS");
    // The literal is split because a hex escape takes in all hex digits that follow: "\x1bAB"
    // would be read as one character.
    EXPECT_EQ(FormatKeys(kInputFormats),
              "\x1b"
              "ABS");
}

}  // namespace
}  // namespace editor
