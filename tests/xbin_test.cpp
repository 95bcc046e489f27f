// The XBin codec: hand-made files of every run kind and flag load as their cells, damaged files
// are refused with a message, and what the writer makes reads back as it was.
#include "blocks/xbin.h"

#include <gtest/gtest.h>

#include <random>

namespace blocks {
namespace {

using Bytes = std::vector<uint8_t>;

// Header: magic, width and height (little-endian words), font height, flags.
Bytes Header(int width, int height, int fontHeight, uint8_t flags) {
    // Eleven bytes in all. The casts keep the low byte, so a width of 80 is written 50h 00h. In
    // flags, 01h announces a palette, 02h a font, 04h compressed cells, 08h iCE colours and 10h a
    // font of 512 characters. What follows the header must come in the order palette, font, cells.
    return {'X',
            'B',
            'I',
            'N',
            0x1A,
            static_cast<uint8_t>(width),
            static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8),
            static_cast<uint8_t>(fontHeight),
            flags};
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Palette() {
    Bytes palette;
    for (int i = 0; i < 48; ++i) palette.push_back(static_cast<uint8_t>(i));
    return palette;
}

Bytes Font(int chars, int height) {
    Bytes font;
    // Steps of 7 cut to a byte make neighbouring bytes differ, so a font read a few bytes off
    // would not compare equal.
    for (int i = 0; i < chars * height; ++i) font.push_back(static_cast<uint8_t>(i * 7));
    return font;
}

struct FixtureCase {
    const char* what;
    Bytes file;
    int width, height;
    Bytes cells;
    bool ice;
    size_t paletteBytes, fontBytes;
};

// Four cells of a 4 x 1 canvas: A/1E B/1E B/1E B/07, written each way.
const Bytes kFourCells = {'A', 0x1E, 'B', 0x1E, 'B', 0x1E, 'B', 0x07};

// The top two bits of a run byte give its kind and the low six its length less one. 03h is four
// pairs as they are; 42h is one character, then the attributes of three cells; 82h is one
// attribute, then three characters; C1h is one pair used twice. C3h in the 2 x 2 file fills all
// four cells, so the reader must let a run cross the row end.
const FixtureCase kFixtures[] = {
    {"raw cells", Join(Header(4, 1, 16, 0x00), kFourCells), 4, 1, kFourCells, false, 0, 0},
    {"literal run",
     Join(Header(4, 1, 16, 0x04), {0x03, 'A', 0x1E, 'B', 0x1E, 'B', 0x1E, 'B', 0x07}), 4, 1,
     kFourCells, false, 0, 0},
    {"same character run",
     Join(Header(4, 1, 16, 0x04), {0x00, 'A', 0x1E, 0x42, 'B', 0x1E, 0x1E, 0x07}), 4, 1, kFourCells,
     false, 0, 0},
    {"same attribute run",
     Join(Header(4, 1, 16, 0x04), {0x82, 0x1E, 'A', 'B', 'B', 0x00, 'B', 0x07}), 4, 1, kFourCells,
     false, 0, 0},
    {"same cell run",
     Join(Header(4, 1, 16, 0x04), {0x00, 'A', 0x1E, 0xC1, 'B', 0x1E, 0x00, 'B', 0x07}), 4, 1,
     kFourCells, false, 0, 0},
    {"a run across rows",
     Join(Header(2, 2, 16, 0x04), {0xC3, 'x', 0x4F}),
     2,
     2,
     {'x', 0x4F, 'x', 0x4F, 'x', 0x4F, 'x', 0x4F},
     false,
     0,
     0},
    {"iCE colours", Join(Header(1, 1, 16, 0x08), {'Z', 0xF0}), 1, 1, {'Z', 0xF0}, true, 0, 0},
    {"palette",
     Join(Join(Header(1, 1, 16, 0x05), Palette()), {0xC0, 'P', 0x12}),
     1,
     1,
     {'P', 0x12},
     false,
     48,
     0},
    {"font of 256",
     Join(Join(Header(1, 1, 8, 0x02), Font(256, 8)), {'F', 0x07}),
     1,
     1,
     {'F', 0x07},
     false,
     0,
     256 * 8},
    {"font of 512",
     Join(Join(Header(1, 1, 14, 0x16), Font(512, 14)), {0x00, 'F', 0x07}),
     1,
     1,
     {'F', 0x07},
     false,
     0,
     512 * 14},
    {"everything",
     Join(Join(Join(Header(1, 1, 16, 0x1F), Palette()), Font(512, 16)), {0x00, 'E', 0x8C}),
     1,
     1,
     {'E', 0x8C},
     true,
     48,
     512 * 16},
    {"a SAUCE record after the cells",
     Join(Header(1, 1, 16, 0x00), {'S', 0x07, 0x1A, 'S', 'A', 'U'}),
     1,
     1,
     {'S', 0x07},
     false,
     0,
     0},
};

TEST(XBinFixtures, EveryRunKindAndFlagLoadsAsItsCells) {
    for (const FixtureCase& c : kFixtures) {
        std::string error;
        std::optional<XBin> xbin = ParseXBin(c.file.data(), c.file.size(), error);
        ASSERT_TRUE(xbin) << c.what << ": " << error;
        EXPECT_EQ(xbin->width, c.width) << c.what;
        EXPECT_EQ(xbin->height, c.height) << c.what;
        EXPECT_EQ(xbin->cells, c.cells) << c.what;
        EXPECT_EQ(xbin->iceColours, c.ice) << c.what;
        EXPECT_EQ(xbin->look.palette.size(), c.paletteBytes) << c.what;
        EXPECT_EQ(xbin->look.font.size(), c.fontBytes) << c.what;
    }
}

TEST(XBinFixtures, PaletteAndFontAreKeptAsTheFileHasThem) {
    Bytes file = Join(Join(Join(Header(1, 1, 8, 0x03), Palette()), Font(256, 8)), {'a', 0x07});
    std::string error;
    std::optional<XBin> xbin = ParseXBin(file.data(), file.size(), error);
    ASSERT_TRUE(xbin) << error;
    EXPECT_EQ(xbin->look.palette, Palette());
    EXPECT_EQ(xbin->look.font, Font(256, 8));
    EXPECT_EQ(xbin->look.fontHeight, 8);
}

struct DamagedCase {
    const char* what;
    Bytes file;
    const char* message;
};

// The font of 255 characters is 16 bytes short. C2h asks for three cells where two exist, and C1h
// fills two of four before the data stops. A three-byte run can stand for up to 64 cells, so a
// compressed file may hold fewer bytes than cells; a canvas of 65535 x 65535 is beyond even that
// and is refused by its size. Height 33 is refused without a font too, while height 0 is an error
// just with one.
const DamagedCase kDamaged[] = {
    {"empty", {}, "not an XBin file"},
    {"another magic", Join(Bytes{'X', 'B', 'I', 'N', 0x00}, {80, 0, 25, 0, 16, 0}),
     "not an XBin file"},
    {"a header cut short", Bytes{'X', 'B', 'I', 'N', 0x1A, 80, 0}, "not an XBin file"},
    {"no columns", Header(0, 25, 16, 0), "the XBin has no cells (0 x 25)"},
    {"no rows", Header(80, 0, 16, 0), "the XBin has no cells (80 x 0)"},
    {"font height 0 with a font", Header(1, 1, 0, 0x02), "the XBin font height 0 is not 1 to 32"},
    {"font height 33", Header(1, 1, 33, 0x00), "the XBin font height 33 is not 1 to 32"},
    {"a palette cut short", Join(Header(1, 1, 16, 0x01), {1, 2, 3}),
     "the XBin ends inside its palette"},
    {"a font cut short", Join(Header(1, 1, 16, 0x02), Font(255, 16)),
     "the XBin ends inside its font"},
    {"raw cells cut short", Join(Header(2, 1, 16, 0x00), {'a', 7, 'b'}),
     "the XBin says 2 x 1 cells, more than the file holds"},
    {"sizes beyond the file", Join(Header(65535, 65535, 16, 0x04), {0xFF, 'a', 7}),
     "the XBin says 65535 x 65535 cells, more than the file holds"},
    {"a run past the end", Join(Header(2, 1, 16, 0x04), {0xC2, 'a', 7}),
     "an XBin run goes past the last cell"},
    {"compressed data that stops", Join(Header(4, 1, 16, 0x04), {0xC1, 'a', 7}),
     "the XBin data ends after 2 of 4 cells"},
    {"a run cut short", Join(Header(4, 1, 16, 0x04), {0x03, 'a', 7, 'b'}),
     "the XBin data ends inside a run"},
};

TEST(XBinDamaged, IsRefusedWithAMessage) {
    for (const DamagedCase& c : kDamaged) {
        std::string error;
        EXPECT_FALSE(ParseXBin(c.file.data(), c.file.size(), error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}

TEST(XBinDamaged, FontHeightZeroWithoutAFontMeansTheStandardHeight) {
    Bytes file = Join(Header(1, 1, 0, 0x00), {'a', 7});
    std::string error;
    std::optional<XBin> xbin = ParseXBin(file.data(), file.size(), error);
    ASSERT_TRUE(xbin) << error;
    EXPECT_EQ(xbin->look.fontHeight, 16);
}

// alphabet is the number of different characters and also of different attributes. random is
// passed by reference, so each canvas goes on in the sequence, and a fixed seed makes every run of
// the tests the same.
XBin Canvas(int width, int height, std::mt19937& random, int alphabet) {
    XBin xbin;
    xbin.width = width;
    xbin.height = height;
    for (int i = 0; i < width * height; ++i) {
        // Few distinct values, so that every kind of run turns up.
        xbin.cells.push_back(static_cast<uint8_t>(0xB0 + random() % alphabet));
        // The remainder is taken first, then 11h doubles the digit: 3 becomes 33h. An alphabet
        // above 16 would not fit in the byte.
        xbin.cells.push_back(static_cast<uint8_t>(random() % alphabet * 0x11));
    }
    return xbin;
}

TEST(XBinWriter, WritesCompressedCellsThatReadBackTheSame) {
    std::mt19937 random(13);
    for (int alphabet : {1, 2, 3, 16}) {
        XBin xbin = Canvas(80, 25, random, alphabet);
        // Alphabets 2 and 16 set iCE colours and 1 and 3 do not, so both flag bytes are checked:
        // 04h for compressed alone, 0Ch with iCE.
        xbin.iceColours = alphabet % 2 == 0;
        Bytes file = EncodeXBin(xbin);
        EXPECT_EQ(file[10], xbin.iceColours ? 0x0C : 0x04) << "compressed, iCE as the document";
        std::string error;
        std::optional<XBin> back = ParseXBin(file.data(), file.size(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->cells, xbin.cells) << alphabet;
        EXPECT_EQ(back->iceColours, xbin.iceColours);
        // All cells are equal here, and a run holds at most 64, so a row of 80 needs 64 + 16: two
        // runs of three bytes. The writer ends its runs with the row; crossing rows, 2000 cells
        // would take 32 runs and not 50.
        if (alphabet == 1) {
            EXPECT_EQ(file.size(), 11u + 25 * 2 * 3) << "two runs of one cell per row";
        }
        // 4000 is the size of the raw cells, 80 * 25 * 2. With 16 characters and 16 attributes at
        // random, neighbours seldom match, so no gain is asked for.
        if (alphabet < 16) {
            EXPECT_LT(file.size(), 11u + 4000);
        }
    }
}

TEST(XBinWriter, WritesThePaletteAndFontItWasGiven) {
    std::mt19937 random(7);
    for (int chars : {256, 512}) {
        XBin xbin = Canvas(80, 25, random, 4);
        xbin.look = XBinLook{8, Palette(), Font(chars, 8)};
        Bytes file = EncodeXBin(xbin);
        EXPECT_EQ(file[9], 8);
        // Palette, font and compression give 07h, and 10h is added when the font has 512
        // characters; with a height of 8 the two fonts take 2048 and 4096 bytes.
        EXPECT_EQ(file[10], chars == 512 ? 0x17 : 0x07);
        std::string error;
        std::optional<XBin> back = ParseXBin(file.data(), file.size(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->look.palette, xbin.look.palette);
        EXPECT_EQ(back->look.font, xbin.look.font);
        EXPECT_EQ(back->cells, xbin.cells);
    }
}

}  // namespace
}  // namespace blocks
