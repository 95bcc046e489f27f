// The decoder on its own: the same play as the import onto the screen, on a document of any size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "blocks/import.h"
#include "editor/document.h"
#include "editor/screen.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace blocks {
namespace {

using testing_support::FreshMachine;
using testing_support::FreshTempDir;
using testing_support::WriteFile;

// The canvas is taken by value and moved on, so a document the caller passes by name keeps its
// contents. The result is the canvas with the bytes played onto it from the start pen.
editor::Document Decode(const std::string& bytes, editor::Document canvas, AnsiPen start = {},
                        AnsiPen* end = nullptr) {
    AnsiDecodeOptions options{std::move(canvas), start};
    return DecodeAnsi(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                      std::move(options), end);
}

// These are measured as C strings, so none may hold a zero byte. The literal after \x1a is split
// because a hex escape would swallow the "af" of "after". Two plays end inside an unfinished
// sequence.
const char* const kPlays[] = {
    "plain text\r\nand a second line",
    "\x1b[1;31mred\x1b[44m on blue\x1b[0m\x1b[5mblink\x1b[7mreverse",
    "\x1b[10;20Hmoved\x1b[s\x1b[3A\x1b[5Dup\x1b[u\x1b[Kback",
    "\x1b[2J\x1b[25;79Hxyz\x1b[25;80H\x07\x08tail",
    "\x1bx stray escape and a lone one at the end \x1b",
    "\x1b[24;1H\x1b"
    "\n\x1b"
    "\nscrolled by the console\x1b[12;40",
    "text\x1a"
    "after the end of file mark\x1b[0;0Hnot moved",
};

TEST(DecodeAnsi, PlaysAsTheImportDoesOntoTheScreen) {
    for (const char* bytes : kPlays) {
        FreshMachine();
        std::string path = FreshTempDir() + "/play.ans";
        WriteFile(path, bytes);
        // Both sides must begin alike, with attribute 0x0F in every cell and the pen at column 3,
        // row 2. The cursor is therefore placed after the clear, which sends it home.
        ui::console::textAttr = 0x0F;
        ui::console::Clear();
        ui::console::GotoXY(3, 2);
        ImportTextFile(path);
        AnsiPen end;
        editor::Document decoded =
            Decode(bytes, editor::BlankDocument(editor::kColumns, editor::kRows, 0x0F),
                   AnsiPen{3, 2, 0x0F}, &end);
        EXPECT_EQ(std::memcmp(decoded.cells.data(), editor::Screen(), editor::kScreenBytes), 0)
            << bytes;
        // A last move or colour change alters no cell, so the closing pen is compared too.
        EXPECT_EQ(end.col, ui::console::Column()) << bytes;
        EXPECT_EQ(end.row, ui::console::Row()) << bytes;
        EXPECT_EQ(end.colour, ui::console::textAttr) << bytes;
    }
}

// A file arrives in blocks; a sequence cut by a block's end goes on in the next.
TEST(DecodeAnsi, BytesFedOneAtATimePlayAsAllAtOnce) {
    for (const char* text : kPlays) {
        std::string bytes = text;
        AnsiDecoder whole = StartAnsi({});
        FeedAnsi(whole, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        FinishAnsi(whole);
        AnsiDecoder pieces = StartAnsi({});
        // Each byte is a call of its own, so \x1b[10;20H spans eight calls and its half-read
        // numbers must survive in the decoder. FinishAnsi comes once, after the last byte, as a
        // sequence may still be open between calls.
        for (char ch : bytes) FeedAnsi(pieces, reinterpret_cast<const uint8_t*>(&ch), 1);
        FinishAnsi(pieces);
        EXPECT_EQ(std::memcmp(whole.document.cells.data(), pieces.document.cells.data(),
                              editor::kScreenBytes),
                  0)
            << text;
        EXPECT_EQ(whole.pen.col, pieces.pen.col) << text;
        EXPECT_EQ(whole.pen.row, pieces.pen.row) << text;
    }
}

TEST(DecodeAnsi, ATallerDocumentTakesRowsPastTheFirstPage) {
    editor::Document tall = editor::BlankDocument(editor::kColumns, 60, 0x07);
    // The sequence gives row 55 before column 3, while CellAt takes the column first. Green
    // replaces only the foreground, turning 0x07 into 0x02.
    editor::Document decoded = Decode("\x1b[55;3H\x1b[32mgreen", tall);
    ASSERT_EQ(decoded.height, 60);
    EXPECT_EQ(editor::CellAt(decoded, 3, 55).ch, 'g');
    EXPECT_EQ(editor::CellAt(decoded, 3, 55).attr, 0x02);
}

TEST(DecodeAnsi, StopsAtTheSauceTrailer) {
    std::string record(kSauceRecordBytes, ' ');
    record.replace(0, 7, "SAUCE00");
    record.replace(7, 5, "TITLE");
    editor::Document decoded =
        Decode("art\x1a" + record, editor::BlankDocument(editor::kColumns, editor::kRows, 0x07));
    // "art" fills columns 1 to 3, so anything played from the mark or the record behind it would
    // first show in column 4.
    EXPECT_EQ(editor::CellAt(decoded, 4, 1).ch, editor::kBlank);
    EXPECT_EQ(editor::CellAt(decoded, 1, 1).ch, 'a');
}

}  // namespace
}  // namespace blocks
