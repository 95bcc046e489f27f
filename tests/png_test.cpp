// Pictures in process: the page drawn with and without iCE colours is the ansilove program's
// picture with the same options (without them, of the cells with the blink bit dropped), a page
// from an XBin is drawn as that XBin, and an XBin that fails to load on row 25 leaves the page as
// it was.
#include "output/png.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "blocks/xbin.h"
#include "editor/screen.h"
#include "output/xbin.h"
#include "tests/harness.h"

namespace output {
namespace {

using testing_support::FreshMachine;
using testing_support::FreshTempDir;
using testing_support::FreshWatchedMachine;
using testing_support::ReadFile;
using testing_support::Saw;
using testing_support::WriteFile;

// Every character over every attribute, blink and bright backgrounds included.
editor::Document EveryCell() {
    // The index is cut to a byte for the character, so it wraps every 256 cells, while the
    // attribute climbs by 2 or 3 a cell. Cell 300 holds character 44 and attribute 700 mod 256 =
    // 0xBC, which has the blink bit set.
    editor::Document page;
    for (size_t i = 0; i < page.cells.size(); ++i)
        page.cells[i] = editor::Cell{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7 / 3)};
    return page;
}

// The raw memory of the cells serves as the .bin file, which works because a cell is its character
// byte followed by its attribute byte.
std::string Bytes(const editor::Document& page) {
    return std::string(reinterpret_cast<const char*>(page.cells.data()),
                       page.cells.size() * sizeof(editor::Cell));
}

// Each call writes the same picture file again, so a result must be compared before the next call.
// A failing command is reported with its full text, but the function still goes on to read the
// file.
std::string Ansilove(const std::string& dir, const std::string& file, const std::string& options) {
    std::string picture = dir + "/ansilove.png";
    std::string command =
        "ansilove -q " + options + " '" + dir + "/" + file + "' -o '" + picture + "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(picture);
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Whether klim's picture holds the same pixels as the ansilove program's (the files differ: klim
// compresses for speed).
bool SamePixels(const std::string& dir, const std::vector<uint8_t>& png,
                const std::string& reference) {
    WriteFile(dir + "/klim.png", Text(png));
    WriteFile(dir + "/reference.png", reference);
    std::string command = "python3 '" KLIM_SOURCE_DIR "/tests/png_pixels.py' same '" + dir +
                          "/klim.png' '" + dir + "/reference.png'";
    return std::system(command.c_str()) == 0;
}

// What the renderer is given for a page shown without iCE colours: the blink bit drops, as in
// the editor's lit phase.
editor::Document WithoutBlink(editor::Document page) {
    for (editor::Cell& cell : page.cells) cell.attr &= 0x7F;
    return page;
}

// The first two fields set up our renderer and the third asks the program for the same picture, so
// the three must be changed together.
struct OptionCase {
    PngSettings settings;
    bool ice;
    const char* ansilove;
};

const OptionCase kOptionCases[] = {
    {{0, 1}, false, "-c 80 -b 8"},  // the default spacing without a SAUCE record
    {{8, 1}, false, "-c 80 -b 8"},
    {{9, 2}, true, "-c 80 -b 9 -i -r"},
    {{8, 1}, true, "-c 80 -b 8 -i"},
};

TEST(PngPicture, IsAnsilovesPictureOfTheSameCellsAndOptions) {
    std::string dir = FreshTempDir();
    editor::Document page = EveryCell();
    WriteFile(dir + "/page.bin", Bytes(page));
    WriteFile(dir + "/steady.bin", Bytes(WithoutBlink(page)));
    for (const OptionCase& c : kOptionCases) {
        PageStyle style;
        style.iceColours = c.ice;
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(RenderDocumentPng(page, style, c.settings, png, error)) << error;
        std::string reference = Ansilove(dir, c.ice ? "page.bin" : "steady.bin", c.ansilove);
        EXPECT_TRUE(SamePixels(dir, png, reference)) << c.ansilove;
    }
}

TEST(PngPicture, APageFromAnXBinIsDrawnAsThatXBin) {
    std::string dir = FreshTempDir();
    editor::Document page = EveryCell();
    editor::PageLook look;
    look.fromXBin = true;
    for (int i = 0; i < 48; ++i) look.xbin.palette.push_back(static_cast<uint8_t>(63 - i));
    look.xbin.fontHeight = 8;
    for (int i = 0; i < 256 * 8; ++i) look.xbin.font.push_back(static_cast<uint8_t>(i * 13));
    std::vector<uint8_t> xbin = DocumentAsXBin(page, look, false);
    WriteFile(dir + "/page.xb", Text(xbin));
    for (int scale : {1, 2}) {
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(
            RenderDocumentPng(page, PageStyle{look, false, 0}, PngSettings{9, scale}, png, error))
            << error;
        EXPECT_TRUE(SamePixels(dir, png, Ansilove(dir, "page.xb", scale == 2 ? "-r" : "")))
            << scale;
    }
}

TEST(XBinLoad, ARefusedFileIsToldOnRow25AndChangesNothing) {
    std::string dir = FreshTempDir();
    // The cell data has the full 132 x 25 x 2 = 6600 bytes, so the width is what the loader
    // objects to.
    blocks::XBin wide{132, 25, false, {}, std::vector<uint8_t>(132 * 25 * 2, 0x41)};
    WriteFile(dir + "/WIDE.XB", Text(blocks::EncodeXBin(wide)));
    testing_support::WatchingFrontEnd& frontEnd = FreshWatchedMachine("");
    // A marked cell makes the page differ from a blank one, so a load that cleared the screen
    // would show up.
    editor::PutCell(1, 1, 0x1E, 'K');
    editor::PageCopy before;
    editor::CopyScreenTo(before);
    EXPECT_FALSE(blocks::LoadXBin(dir + "/WIDE.XB"));
    EXPECT_TRUE(Saw(frontEnd, " " + dir + "/WIDE.XB is 132 columns wide"));
    editor::PageCopy after;
    editor::CopyScreenTo(after);
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace output
