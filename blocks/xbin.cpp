#include "blocks/xbin.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "blocks/import.h"
#include "editor/canvas.h"
#include "editor/document.h"
#include "editor/sauce.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "editor/status.h"
#include "platform/dos.h"
#include "platform/geometry.h"
#include "ui/picker.h"
#include "ui/screen.h"

namespace blocks {

namespace {

constexpr char kMagic[] = "XBIN\x1A";
constexpr size_t kMagicBytes = 5;
// 5 bytes of magic, 2 each for width and height, 1 for the font height and 1 for the flags.
constexpr size_t kHeaderBytes = 11;

constexpr uint8_t kPaletteFlag = 0x01;
constexpr uint8_t kFontFlag = 0x02;
constexpr uint8_t kCompressedFlag = 0x04;
constexpr uint8_t kNonBlinkFlag = 0x08;
constexpr uint8_t kWideFontFlag = 0x10;  // 512 characters
constexpr int kNarrowFontChars = 256, kWideFontChars = 512;

// A compressed run: two bits of kind, six bits of length minus one.
constexpr uint8_t kRunKindMask = 0xC0;
constexpr uint8_t kRunLengthMask = 0x3F;
constexpr int kMaxRun = 64;
enum RunKind : uint8_t {
    kLiteral = 0x00,   // pairs of character and attribute
    kSameChar = 0x40,  // one character, then an attribute per cell
    kSameAttr = 0x80,  // one attribute, then a character per cell
    kSameCell = 0xC0,  // one character and one attribute for the whole run
};
// Each input byte of a run gives at most this many cells (a run of kSameCell: 3 bytes, 64 cells).
constexpr uint64_t kMaxCellsPerByte = 22;

uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// The reverse of Word, low byte first: 80 goes out as 50 00 in hex. Higher bits are cut off, so
// width and height must not pass 65535.
void PutWord(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

// Reads total compressed cells, keeping those that fit in cells; false with a message when a run
// is cut short or overruns.
bool Decompress(const uint8_t* data, size_t size, size_t total, std::vector<uint8_t>& cells,
                std::string& error) {
    size_t at = 0, cell = 0, kept = cells.size() / 2;
    auto take = [&](uint8_t& byte) {
        if (at >= size) return false;
        byte = data[at++];
        return true;
    };
    while (cell < total) {
        uint8_t head;
        if (!take(head)) {
            error = "the XBin data ends after " + std::to_string(cell) + " of " +
                    std::to_string(total) + " cells";
            return false;
        }
        uint8_t kind = head & kRunKindMask;
        size_t length = (head & kRunLengthMask) + 1u;
        if (cell + length > total) {
            error = "an XBin run goes past the last cell";
            return false;
        }
        uint8_t ch = 0, attr = 0;
        bool ok = true;
        if (kind == kSameChar || kind == kSameCell) ok = take(ch);
        if (kind == kSameAttr || kind == kSameCell) ok = ok && take(attr);
        for (size_t i = 0; ok && i < length; ++i, ++cell) {
            if (kind == kLiteral || kind == kSameAttr) ok = take(ch);
            if (kind == kLiteral || kind == kSameChar) ok = ok && take(attr);
            if (cell >= kept) continue;
            cells[2 * cell] = ch;
            cells[2 * cell + 1] = attr;
        }
        if (!ok) {
            error = "the XBin data ends inside a run";
            return false;
        }
    }
    return true;
}

// How many cells from `from` (at most `limit`) share what `same` compares.
template <typename Same>
int RunLength(const uint8_t* row, int from, int limit, Same same) {
    // The first cell matches itself, so limit must be at least 1; it also keeps the comparison
    // inside the row.
    int n = 1;
    while (n < limit && same(row + 2 * from, row + 2 * (from + n))) ++n;
    return n;
}

bool SameCell(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1]; }
bool SameChar(const uint8_t* a, const uint8_t* b) { return a[0] == b[0]; }
bool SameAttr(const uint8_t* a, const uint8_t* b) { return a[1] == b[1]; }

// The shortest worthwhile repeats: below these a literal run is as short.
constexpr int kMinSameCell = 3, kMinSameHalf = 4;

struct Run {
    RunKind kind;
    int length;
};

// The repeat that starts at `from`, or a literal run of one cell.
Run RepeatAt(const uint8_t* row, int from, int limit) {
    // Tried first, since it costs 3 bytes at whatever length. Three equal cells take 3 bytes
    // against 6 as literal pairs; two save one byte, which a new head for a literal after them
    // uses up.
    int cell = RunLength(row, from, limit, SameCell);
    if (cell >= kMinSameCell) return {kSameCell, cell};
    int ch = RunLength(row, from, limit, SameChar);
    int attr = RunLength(row, from, limit, SameAttr);
    // Four cells sharing a half take 1 + 1 + 4 = 6 bytes against 8 as pairs; a tie goes to the
    // character.
    if (std::max(ch, attr) >= kMinSameHalf)
        return ch >= attr ? Run{kSameChar, ch} : Run{kSameAttr, attr};
    return {kLiteral, 1};
}

// Writes the bytes in the order Decompress reads them. The length must be 1 to 64, as length - 1
// shares the head byte with the kind: kSameChar with 5 cells gives 0x44.
void PutRun(std::vector<uint8_t>& out, const uint8_t* row, int from, Run run) {
    out.push_back(static_cast<uint8_t>(run.kind | (run.length - 1)));
    const uint8_t* first = row + 2 * from;
    if (run.kind == kSameChar || run.kind == kSameCell) out.push_back(first[0]);
    if (run.kind == kSameAttr || run.kind == kSameCell) out.push_back(first[1]);
    for (int i = 0; i < run.length && run.kind != kSameCell; ++i) {
        const uint8_t* cell = first + 2 * i;
        if (run.kind != kSameChar) out.push_back(cell[0]);
        if (run.kind != kSameAttr) out.push_back(cell[1]);
    }
}

// Runs stay inside their row, which every reader accepts.
void CompressRow(std::vector<uint8_t>& out, const uint8_t* row, int width) {
    // Cells from literalStart up to x have found no repeat and are still unwritten.
    int literalStart = 0, x = 0;
    // A literal stretch longer than 64 is split: 80 cells without a repeat go out as 64 and 16.
    auto flushLiteral = [&](int end) {
        while (literalStart < end) {
            int length = std::min(end - literalStart, kMaxRun);
            PutRun(out, row, literalStart, {kLiteral, length});
            literalStart += length;
        }
    };
    while (x < width) {
        Run run = RepeatAt(row, x, std::min(width - x, kMaxRun));
        if (run.kind == kLiteral) {
            ++x;
            continue;
        }
        // Pending literals go out before the repeat, or the cells would come back in the wrong
        // order.
        flushLiteral(x);
        PutRun(out, row, x, run);
        x += run.length;
        literalStart = x;
    }
    // Writes the literals left at the row's end; after a closing repeat literalStart equals width
    // and nothing is added.
    flushLiteral(width);
}

constexpr uint8_t kMessageAttr = 0x1F;
constexpr int kMessageMs = 1000;
constexpr uint8_t kBlankAttr = 0x07;

// A message on row 25 for a moment, the page as it was put back afterwards; from the command
// line, on standard error.
void Tell(const std::string& message, bool failure) {
    if (editor::conversion.unattended) {
        if (failure)
            editor::ConversionFailed(message);
        else
            editor::ConversionNote(message);
        return;
    }
    editor::PageCopy page;
    editor::CopyScreenTo(page);
    ui::WriteAt((" " + message + " ").substr(0, editor::kColumns), geometry::kPromptRow, 1,
                kMessageAttr);
    ui::WaitMs(kMessageMs);
    editor::CopyScreenFrom(page);
}

// The width the header gives, 0 when the bytes are no XBin.
int HeaderWidth(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, kMagicBytes) != 0)
        return 0;
    return Word(bytes.data() + 5);
}

// The XBin as the editor takes it: 80 columns, and only the rows it keeps (the page's, or a tall
// document's), so that a header of huge sizes costs nothing before it is refused.
std::optional<XBin> ReadXBin(const std::string& path, int keepRows, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!dos::ReadWholeFile(dos::ResolveName(path), bytes)) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    int width = HeaderWidth(bytes);
    if (width != 0 && width != editor::kColumns) {
        error = path + " is " + std::to_string(width) + " columns wide; only " +
                std::to_string(editor::kColumns) + " can be edited";
        return std::nullopt;
    }
    std::optional<XBin> xbin = ParseXBin(bytes.data(), bytes.size(), error, keepRows);
    if (!xbin) error = path + ": " + error;
    return xbin;
}

// The first rows of the XBin as the document, shown from its top; below a short one, blank rows.
void ShowRows(const XBin& xbin, int rows) {
    editor::Document page = editor::BlankDocument(editor::kColumns, rows, kBlankAttr);
    // The raw copy needs a Cell to be a character byte and then an attribute byte, and the XBin to
    // be kColumns wide, which LoadXBin checks first. The smaller size wins, so surplus rows are
    // cut and missing ones stay blank.
    size_t shown = std::min(page.cells.size() * sizeof(editor::Cell), xbin.cells.size());
    std::memcpy(page.cells.data(), xbin.cells.data(), shown);
    editor::TakeDocument(std::move(page));
}

}  // namespace

bool LoadXBin(const std::string& path) {
    std::string error;
    int keepRows = editor::TallCanvasOn() ? editor::kMaxDocumentRows : editor::kRows;
    std::optional<XBin> xbin = ReadXBin(path, keepRows, error);
    if (!xbin) {
        Tell(error, true);
        return false;
    }
    editor::state.fileName = BaseName(path);
    int rows = std::min(xbin->height, editor::kMaxDocumentRows);
    bool tall = rows > editor::kRows && editor::TallCanvasOn();
    ShowRows(*xbin, tall ? rows : editor::kRows);
    TakeSauceOf(path, false);
    if (xbin->height < editor::kRows) editor::canvas.fileRows = xbin->height;
    editor::pageLook = editor::PageLook{true, xbin->look};
    // The file's own flag says how bit 7 is shown, whatever a SAUCE record behind it says.
    editor::canvas.document.iceColours = xbin->iceColours;
    editor::ShowIceColours();
    editor::NotePageLoaded();
    editor::NoteLoadedFile(path);
    if (xbin->height > editor::kRows && !tall) {
        Tell(std::to_string(xbin->height - editor::kRows) + " rows of " + path +
                 " below row 25 were not loaded",
             false);
    }
    return true;
}

void ReadXBin(const std::string& name, const editor::InputFormat& format) {
    editor::CopyScreenFrom(editor::screenCopy);
    std::string path = name;
    if (path.empty() && ui::PickFile(editor::PickerMask(format.extension), path) != ui::kPickChosen)
        return;
    LoadXBin(path);
}

std::optional<XBin> ParseXBin(const uint8_t* data, size_t size, std::string& error, int keepRows) {
    if (size < kHeaderBytes || std::memcmp(data, kMagic, kMagicBytes) != 0) {
        error = "not an XBin file";
        return std::nullopt;
    }
    XBin xbin;
    xbin.width = Word(data + 5);
    xbin.height = Word(data + 7);
    int fontHeight = data[9];
    uint8_t flags = data[10];
    xbin.iceColours = (flags & kNonBlinkFlag) != 0;
    if (xbin.width == 0 || xbin.height == 0) {
        error = "the XBin has no cells (" + std::to_string(xbin.width) + " x " +
                std::to_string(xbin.height) + ")";
        return std::nullopt;
    }
    if (fontHeight == 0 && (flags & kFontFlag) == 0) fontHeight = editor::kStandardFontHeight;
    if (fontHeight < 1 || fontHeight > kXBinMaxFontHeight) {
        error = "the XBin font height " + std::to_string(fontHeight) + " is not 1 to 32";
        return std::nullopt;
    }
    xbin.look.fontHeight = fontHeight;
    size_t at = kHeaderBytes;
    auto takeBlock = [&](size_t length, std::vector<uint8_t>& block, const char* what) {
        if (size - at < length) {
            error = std::string("the XBin ends inside its ") + what;
            return false;
        }
        block.assign(data + at, data + at + length);
        at += length;
        return true;
    };
    if ((flags & kPaletteFlag) && !takeBlock(kXBinPaletteBytes, xbin.look.palette, "palette"))
        return std::nullopt;
    if (flags & kFontFlag) {
        size_t chars = (flags & kWideFontFlag) ? kWideFontChars : kNarrowFontChars;
        if (!takeBlock(chars * static_cast<size_t>(fontHeight), xbin.look.font, "font"))
            return std::nullopt;
    }
    // 64-bit sizes: width and height are 16 bits each, so nothing here overflows.
    uint64_t cellCount = static_cast<uint64_t>(xbin.width) * static_cast<uint64_t>(xbin.height);
    uint64_t left = size - at;
    bool compressed = (flags & kCompressedFlag) != 0;
    uint64_t most = compressed ? left * kMaxCellsPerByte : left / 2;
    if (cellCount > most) {
        error = "the XBin says " + std::to_string(xbin.width) + " x " +
                std::to_string(xbin.height) + " cells, more than the file holds";
        return std::nullopt;
    }
    uint64_t keptCells =
        static_cast<uint64_t>(xbin.width) * static_cast<uint64_t>(std::min(xbin.height, keepRows));
    xbin.cells.assign(static_cast<size_t>(keptCells) * 2, 0);
    if (!compressed) {
        std::copy(data + at, data + at + xbin.cells.size(), xbin.cells.begin());
    } else if (!Decompress(data + at, size - at, cellCount, xbin.cells, error)) {
        return std::nullopt;
    }
    return xbin;
}

// Lays out the blocks in the order ParseXBin reads them. xbin.cells must hold 2 * width * height
// bytes, as the rows are read from it unchecked.
std::vector<uint8_t> EncodeXBin(const XBin& xbin) {
    std::vector<uint8_t> out(kMagic, kMagic + kMagicBytes);
    PutWord(out, xbin.width);
    PutWord(out, xbin.height);
    const XBinLook& look = xbin.look;
    out.push_back(static_cast<uint8_t>(look.fontHeight));
    uint8_t flags = kCompressedFlag;
    if (!look.palette.empty()) flags |= kPaletteFlag;
    if (!look.font.empty()) flags |= kFontFlag;
    // The look has no character count of its own, so it is told from the font's size: 8192 bytes
    // at height 16 are 512 characters.
    if (look.font.size() == static_cast<size_t>(kWideFontChars * look.fontHeight))
        flags |= kWideFontFlag;
    if (xbin.iceColours) flags |= kNonBlinkFlag;
    out.push_back(flags);
    out.insert(out.end(), look.palette.begin(), look.palette.end());
    out.insert(out.end(), look.font.begin(), look.font.end());
    for (int y = 0; y < xbin.height; ++y)
        CompressRow(out, xbin.cells.data() + 2 * static_cast<size_t>(y) * xbin.width, xbin.width);
    return out;
}

}  // namespace blocks
