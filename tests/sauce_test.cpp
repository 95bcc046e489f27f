// SAUCE records: every field read and written back, the comment block, and damaged records
// dropped without harm.
#include "editor/sauce.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Full supplies a record with two comment lines, and FileWith sets its encoded form behind a few
// bytes of picture data to make a whole file in a string. The tests parse that string back, check
// single bytes in it, or overwrite some and expect the parser to refuse it. The record is the
// file's last 128 bytes, so offsets into it are counted from the end.
Sauce Full() {
    Sauce s;
    s.title = "Sunset over the bay";
    s.author = "Ann Artist";
    s.group = "The Group";
    s.date = "20261225";
    s.dataType = kSauceCharacter;
    s.fileType = kSauceAnsiFile;
    s.info = {80, 25, 0, 0};
    s.flags = 0x13;  // iCE, 8-pixel letters, stretched
    s.font = kSauceDefaultFont;
    s.comments = {"first line", "second line"};
    return s;
}

// EncodeSauce returns only what follows the picture, so the data goes in front here and its length
// is passed for the FileSize field.
std::string FileWith(const Sauce& s, const std::string& data = "picture") {
    return data + EncodeSauce(s, data.size());
}

TEST(Sauce, EveryFieldRoundTrips) {
    Sauce s = Full();
    std::optional<Sauce> back = ParseSauce(FileWith(s));
    ASSERT_TRUE(back);
    // Full leaves fileSize unset; the parsed record carries the 7 bytes of "picture".
    s.fileSize = 7;
    EXPECT_EQ(*back, s);
}

TEST(Sauce, TheRecordIsLaidOutAsTheStandardSays) {
    std::string file = FileWith(Full());
    // Data, the 0x1A byte, the COMNT id, two comment lines and the record: 269 bytes.
    ASSERT_EQ(file.size(), 7 + 1 + 5 + 2 * 64 + 128u);
    EXPECT_EQ(file[7], '\x1a');
    EXPECT_EQ(file.substr(8, 5), "COMNT");
    EXPECT_EQ(file.substr(13, 64), "first line" + std::string(54, ' '));
    std::string record = file.substr(file.size() - 128);
    EXPECT_EQ(record.substr(0, 7), "SAUCE00");
    EXPECT_EQ(record.substr(7, 35), "Sunset over the bay" + std::string(16, ' '));
    EXPECT_EQ(record.substr(42, 20), "Ann Artist" + std::string(10, ' '));
    EXPECT_EQ(record.substr(62, 20), "The Group" + std::string(11, ' '));
    EXPECT_EQ(record.substr(82, 8), "20261225");
    EXPECT_EQ(record.substr(90, 4), std::string("\x07\0\0\0", 4));  // FileSize: the data only
    EXPECT_EQ(record[94], 1);
    EXPECT_EQ(record[95], 1);
    // Four little-endian 16-bit numbers: 0x50 is 80 columns, 0x19 is 25 rows. The explicit length
    // keeps the string from ending at its first zero.
    EXPECT_EQ(record.substr(96, 8), std::string("\x50\0\x19\0\0\0\0\0", 8));
    EXPECT_EQ(record[104], 2);
    EXPECT_EQ(record[105], 0x13);
    EXPECT_EQ(record.substr(106, 22), "IBM VGA" + std::string(15, '\0'));
}

TEST(Sauce, LongFieldsAreCutToTheirLength) {
    Sauce s;
    s.title = std::string(50, 't');
    s.comments = {std::string(70, 'c')};
    std::optional<Sauce> back = ParseSauce(FileWith(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, std::string(35, 't'));
    EXPECT_EQ(back->comments, std::vector<std::string>{std::string(64, 'c')});
}

TEST(Sauce, FlagsReadAndSet) {
    Sauce s;
    SetIceColours(s, true);
    SetSpacing(s, LetterSpacing::kNine);
    SetAspect(s, AspectRatio::kSquare);
    EXPECT_EQ(s.flags, 0x01 | 0x04 | 0x10);
    EXPECT_TRUE(IceColours(s));
    EXPECT_EQ(SpacingOf(s), LetterSpacing::kNine);
    EXPECT_EQ(AspectOf(s), AspectRatio::kSquare);
    SetIceColours(s, false);
    SetSpacing(s, LetterSpacing::kEight);
    // New spacing replaces the old instead of adding to it: 0x15 loses 0x01 and 0x04 and gains
    // 0x02, which makes 0x12.
    EXPECT_EQ(s.flags, 0x02 | 0x10);
}

TEST(Sauce, WidthAndHeightComeFromThePage) {
    Sauce ansi = SauceForSave(Full(), SauceFile::kAnsi, 80, 25);
    EXPECT_EQ(ansi.dataType, kSauceCharacter);
    EXPECT_EQ(ansi.fileType, kSauceAnsiFile);
    EXPECT_EQ(ansi.info[0], 80);
    EXPECT_EQ(ansi.info[1], 25);
    Sauce ascii = SauceForSave(Full(), SauceFile::kAscii, 80, 12);
    EXPECT_EQ(ascii.fileType, kSauceAsciiFile);
    EXPECT_EQ(ascii.info[1], 12);
    Sauce bin = SauceForSave(Full(), SauceFile::kBinary, 80, 25);
    EXPECT_EQ(bin.dataType, kSauceBinaryText);
    // Binary text has no width in info; fileType holds half of it, 80 / 2 = 40.
    EXPECT_EQ(bin.fileType, 40);
    EXPECT_EQ(bin.info[0], 0);
    EXPECT_EQ(bin.flags, Full().flags);
}

TEST(Sauce, ABlankDateIsNoDate) {
    Sauce s = Full();
    s.date.clear();
    std::optional<Sauce> back = ParseSauce(FileWith(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, "");
}

struct DamagedCase {
    const char* what;
    size_t at;  // from the record's start
    std::string bytes;
};

// A line count of 0x30 is 48, and 5 + 48 * 64 = 3077 bytes of comments cannot fit in a 269-byte
// file; neither can a FileSize of 65535.
const DamagedCase kDamaged[] = {
    {"a date with a letter", 82, "2026X225"},
    {"a date cut short", 86, "    "},
    {"comments past the file's start", 104, "\x30"},
    {"a FileSize past the whole file", 90, std::string("\xff\xff\0\0", 4)},
    {"another version", 5, "01"},
    {"another id", 0, "SAUCY"},
};

TEST(Sauce, DamagedRecordsAreDropped) {
    for (const DamagedCase& c : kDamaged) {
        std::string file = FileWith(Full());
        file.replace(file.size() - 128 + c.at, c.bytes.size(), c.bytes);
        EXPECT_FALSE(ParseSauce(file)) << c.what;
    }
}

TEST(Sauce, ACommentBlockWithoutItsIdIsDropped) {
    std::string file = FileWith(Full());
    file.replace(8, 5, "CMNT!");
    EXPECT_FALSE(ParseSauce(file));
}

TEST(Sauce, ShortOrForeignFilesHaveNone) {
    EXPECT_FALSE(ParseSauce(""));
    EXPECT_FALSE(ParseSauce(std::string(127, 'x')));
    EXPECT_FALSE(ParseSauce(std::string(4000, '\0')));
    // Cutting 134 bytes leaves the bare 128-byte record; dropping one more leaves 127, too few for
    // a record.
    std::string record = EncodeSauce(Full(), 0).substr(1 + 5 + 2 * 64);
    EXPECT_FALSE(ParseSauce(record.substr(1)));  // one byte short
}

}  // namespace
}  // namespace editor
