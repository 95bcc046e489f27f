#include "blocks/import.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "blocks/load.h"
#include "blocks/native.h"
#include "editor/canvas.h"
#include "editor/formats.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "editor/status.h"
#include "platform/dos.h"
#include "platform/geometry.h"
#include "platform/machine.h"
#include "platform/vga.h"
#include "ui/picker.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace blocks {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSub = 0x1A;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kFirstFinalByte = 0x41;  // "A"
constexpr uint8_t kLastFinalByte = 0x7A;   // "z"
constexpr uint8_t kStartColour = 0x0F;
constexpr uint8_t kPromptAttr = 0x1E;
// A file this large shows on the prompt row how much of it has been read, each time this much
// more has been; there Esc or Ctrl-Break stops the load (each look may wait for a frame, so
// looks are this far apart). A smaller file never looks.
constexpr long kProgressStepBytes = 16L << 20;

const char kSauceId[] = "SAUCE00";
const char kCommentId[] = "COMNT";
constexpr size_t kSauceCommentCountAt = 104;
constexpr size_t kSauceDataTypeAt = 94, kSauceFileTypeAt = 95;
constexpr uint8_t kSauceBinaryText = 5;  // whose file type is half the width

// The file, read in blocks into one fixed buffer.
struct ReadBuffer {
    dos::File file;
    std::array<uint8_t, kReadBlockBytes> bytes{};
    long unread = 0;  // bytes of the file still to be played
    bool failed = false;
};

// The next block of the bytes to play; 0 at their end or when the file let us down.
size_t NextBlock(ReadBuffer& in) {
    if (in.unread <= 0) return 0;
    long got = dos::Read(in.file, in.bytes.data(),
                         static_cast<size_t>(std::min<long>(kReadBlockBytes, in.unread)));
    if (got <= 0) {
        in.failed = true;
        in.unread = 0;
        return 0;
    }
    in.unread -= got;
    return static_cast<size_t>(got);
}

// The bytes to play: the whole file less its SAUCE trailer.
long PlayedLength(dos::File& file) {
    long size = dos::Size(file);
    if (size <= 0) return 0;
    size_t tailLength = std::min<size_t>(static_cast<size_t>(size), kMaxSauceTrailerBytes);
    std::array<uint8_t, kMaxSauceTrailerBytes> tail{};
    long tailStart = size - static_cast<long>(tailLength);
    bool readable = dos::Seek(file, tailStart) &&
                    dos::Read(file, tail.data(), tailLength) == static_cast<long>(tailLength);
    size_t trailer = readable ? SauceTrailerBytes(tail.data(), tailLength) : 0;
    dos::Seek(file, 0);
    return size - static_cast<long>(trailer);
}

int Parameter(const Parameters& p, int index, int missing) {
    return index < p.count ? p.values[index] : missing;
}

// A growing canvas gets the rows down to the pen's.
void ReachPenRow(AnsiDecoder& d) {
    editor::Document& document = d.document;
    if (d.pen.row <= document.height) return;
    document.cells.resize(static_cast<size_t>(d.pen.row) * document.width, d.clearing);
    document.height = d.pen.row;
}

void MoveTo(AnsiDecoder& d, int col, int row) {
    if (col < 1 || col > d.document.width || row < 1 || row > d.lastRow) return;
    d.pen.col = col;
    d.pen.row = row;
    ReachPenRow(d);
}

// A grown canvas shrinks back to its first rows, which bounds the work of clearing it.
void ClearDocument(AnsiDecoder& d) {
    d.clearing = editor::Cell{editor::kBlank, d.pen.colour};
    d.document.height = d.startHeight;
    d.document.cells.resize(static_cast<size_t>(d.startHeight) * d.document.width);
    std::fill(d.document.cells.begin(), d.document.cells.end(), d.clearing);
    d.pen.col = d.pen.row = 1;
}

void NextRow(AnsiDecoder& d) {
    ++d.pen.row;
    ReachPenRow(d);
}

// The text console's line feed: down a row, or the whole canvas up one at its last row.
void ConsoleNewLine(AnsiDecoder& d) {
    if (d.pen.row < d.lastRow) {
        NextRow(d);
        return;
    }
    std::vector<editor::Cell>& cells = d.document.cells;
    std::copy(cells.begin() + d.document.width, cells.end(), cells.begin());
    std::fill(cells.end() - d.document.width, cells.end(),
              editor::Cell{editor::kBlank, d.pen.colour});
}

// A byte through the text console, which knows bell, backspace, carriage return and line feed.
void ConsoleWrite(AnsiDecoder& d, uint8_t ch) {
    switch (ch) {
        case kBell: ++d.bells; return;
        case kBackspace:
            if (d.pen.col > 1) --d.pen.col;
            return;
        case kCr: d.pen.col = 1; return;
        case kLf: ConsoleNewLine(d); return;
        default: break;
    }
    editor::CellAt(d.document, d.pen.col, d.pen.row) = editor::Cell{ch, d.pen.colour};
    if (++d.pen.col > d.document.width) {
        d.pen.col = 1;
        ConsoleNewLine(d);
    }
}

void CursorUp(AnsiDecoder& d, const Parameters& p) {
    int n = Parameter(p, 0, 1), row = d.pen.row;
    MoveTo(d, d.pen.col, row > n ? row - n : 1);
}

void CursorDown(AnsiDecoder& d, const Parameters& p) {
    int n = Parameter(p, 0, 1), row = d.pen.row, last = d.lastRow;
    MoveTo(d, d.pen.col, row + n < last ? row + n : last);
}

void CursorRight(AnsiDecoder& d, const Parameters& p) {
    int n = Parameter(p, 0, 1), col = d.pen.col, last = d.document.width;
    MoveTo(d, col + n < last ? col + n : last, d.pen.row);
}

void CursorLeft(AnsiDecoder& d, const Parameters& p) {
    int n = Parameter(p, 0, 1), col = d.pen.col;
    MoveTo(d, col > n ? col - n : 1, d.pen.row);
}

void CursorPosition(AnsiDecoder& d, const Parameters& p) {
    if (p.count == 0)
        MoveTo(d, 1, 1);
    else if (p.count == 1)
        MoveTo(d, 1, p.values[0]);
    else
        MoveTo(d, p.values[1], p.values[0]);
}

void SaveCursor(AnsiDecoder& d, const Parameters&) {
    d.savedCol = d.pen.col;
    d.savedRow = d.pen.row;
}

void RestoreCursor(AnsiDecoder& d, const Parameters&) { MoveTo(d, d.savedCol, d.savedRow); }

void ReportPosition(AnsiDecoder& d, const Parameters& p) {
    if (Parameter(p, 0, 0) == 6) RestoreCursor(d, p);
}

void EraseScreen(AnsiDecoder& d, const Parameters& p) {
    if (Parameter(p, 0, 0) == 2) ClearDocument(d);
}

void EraseLine(AnsiDecoder& d, const Parameters&) {
    for (int col = d.pen.col; col <= d.document.width; ++col)
        editor::CellAt(d.document, col, d.pen.row) = editor::Cell{editor::kBlank, d.pen.colour};
}

void SetRendition(AnsiDecoder& d, uint8_t value) {
    uint8_t& colour = d.pen.colour;
    switch (value) {
        case 0:
            colour = 0x07;
            d.blink = d.bold = false;
            return;
        case 1:
            d.bold = true;
            colour |= vga::kBrightBit;
            return;
        case 4: colour = 0x01; return;
        case 5: d.blink = true; return;
        case 7: colour = 0x70; return;
        case 9: colour = 0x00; return;
        default: break;
    }
    if (value >= 30 && value <= 37) {
        int foreground = vga::AnsiToVga(value - 30) | (d.bold ? vga::kBrightBit : 0);
        colour = static_cast<uint8_t>((colour & 0x70) | foreground);
    } else if (value >= 40 && value <= 47) {
        colour = static_cast<uint8_t>((colour & 0x8F) | vga::AnsiToVga(value - 40) << 4);
    }
}

void GraphicRendition(AnsiDecoder& d, const Parameters& p) {
    for (int i = 0; i < p.count; ++i) SetRendition(d, p.values[i]);
}

struct Sequence {
    uint8_t finalByte;
    void (*run)(AnsiDecoder&, const Parameters&);
};

constexpr Sequence kSequences[] = {
    {'A', CursorUp},       {'B', CursorDown},     {'C', CursorRight}, {'D', CursorLeft},
    {'H', CursorPosition}, {'F', CursorPosition}, {'s', SaveCursor},  {'u', RestoreCursor},
    {'n', ReportPosition}, {'J', EraseScreen},    {'K', EraseLine},   {'m', GraphicRendition},
};

void RunSequence(AnsiDecoder& d, uint8_t finalByte) {
    for (const Sequence& sequence : kSequences) {
        if (sequence.finalByte == finalByte) {
            sequence.run(d, ExtractParameters(d.sequence));
            return;
        }
    }
}

bool IsFinalByte(uint8_t byte) { return byte >= kFirstFinalByte && byte <= kLastFinalByte; }

// One byte of text, outside any escape.
void PlayByte(AnsiDecoder& d, uint8_t byte) {
    if (d.blink) d.pen.colour |= vga::kBlinkBit;
    switch (byte) {
        case kCr: d.pen.col = 1; return;
        case kLf:
            if (d.pen.row < d.lastRow) {
                d.pen.col = 1;
                NextRow(d);
            }
            return;
        case kSub: return;
        default: break;
    }
    // The last cell takes every byte written to it, so the canvas never scrolls.
    if (d.pen.col == d.document.width && d.pen.row == d.lastRow)
        editor::CellAt(d.document, d.pen.col, d.pen.row) = editor::Cell{byte, d.pen.colour};
    else
        ConsoleWrite(d, byte);
}

// The byte after ESC: "[" starts a control sequence; anything else is shown with the ESC.
void PlayEscaped(AnsiDecoder& d, uint8_t byte) {
    if (byte == '[') {
        d.sequence.clear();
        d.stage = AnsiDecoder::Stage::kSequence;
        return;
    }
    ConsoleWrite(d, kEsc);
    ConsoleWrite(d, byte);
    d.stage = AnsiDecoder::Stage::kText;
}

// A byte of a control sequence; the final byte carries the sequence out.
void PlaySequenceByte(AnsiDecoder& d, uint8_t byte) {
    if (d.sequence.size() < kMaxParameterText) d.sequence.push_back(static_cast<char>(byte));
    if (!IsFinalByte(byte)) return;
    RunSequence(d, byte);
    d.stage = AnsiDecoder::Stage::kText;
}

// Shows a finished play: the canvas as the document on the working screen, the console where
// the play left it (on the page's last row when it ended below the page).
void ShowDecoded(AnsiDecoder& d) {
    if (d.document.height > editor::kRows) {
        editor::TakeDocument(std::move(d.document));
    } else {
        editor::ShowPage(d.document);
        editor::TakePageAsDocument();
    }
    ui::console::GotoXY(d.pen.col, std::min(d.pen.row, editor::kRows));
    ui::console::textAttr = d.pen.colour;
    for (int i = 0; i < d.bells; ++i) machine::Bell();
}

// Shows how far a long load has come; true when the user stops it there.
bool LoadStopped(long done, long total) {
    std::string line = "  Loading ... " + std::to_string(done * 100 / total) + "%   Esc stops";
    line.resize(geometry::kColumns, ' ');
    ui::WriteAt(line, geometry::kPromptRow, 1, kPromptAttr);
    return ui::StopKeyTyped();
}

// Plays the rest of the file; a long play shows its progress and may be stopped (false).
bool PlayFile(ReadBuffer& in, AnsiDecoder& d) {
    long total = in.unread, nextLook = kProgressStepBytes;
    bool watched = total >= kProgressStepBytes && !editor::conversion.unattended;
    while (size_t got = NextBlock(in)) {
        FeedAnsi(d, in.bytes.data(), got);
        long done = total - in.unread;
        if (!watched || done < nextLook) continue;
        nextLook += kProgressStepBytes;
        if (LoadStopped(done, total)) return false;
    }
    FinishAnsi(d);
    return true;
}

// The file could not be opened after all: the program stops, as it cannot go on with the
// screen it was asked for.
void StopForUnopenedFile(const std::string& path, const dos::File& file) {
    ui::console::Write(" *** Input File [" + path + "] could not be opened.\r\n\r\n");
    editor::ConversionFailed("cannot open " + path + ": " + dos::FailureText(file));
    editor::state.quit = true;
}

// Step by step until a file opens or the picker is cancelled; false when it was cancelled or,
// in a conversion, when the named file cannot be opened.
bool ChooseImportFile(std::string name, const std::string& mask, std::string& path) {
    for (;;) {
        if (!name.empty()) {
            path = name;
            name.clear();
        } else if (ui::PickFile(mask, path) != ui::kPickChosen) {
            path.clear();
            return false;
        }
        dos::File file;
        if (dos::Open(path, file)) {
            dos::Close(file);
            return true;
        }
        if (editor::conversion.unattended) {
            editor::ConversionFailed("cannot open " + path + ": " + dos::FailureText(file));
            path.clear();
            return false;
        }
        ui::OpenPromptBar();
        ui::WriteAt("  Error - File not found", geometry::kPromptRow, 5, kPromptAttr);
    }
}

// "  Enter file format : [A]nsi [B]inary A[S]CII ", from the format table.
char AskFormat() {
    std::string prompt = "  Enter file format :";
    for (const editor::InputFormat& format : editor::kInputFormats)
        prompt += std::string(" ") + format.label;
    prompt += " ";
    return static_cast<char>(ui::ChooseKey(prompt, geometry::kPromptRow, 1, kPromptAttr,
                                           ui::Chars(editor::FormatKeys(editor::kInputFormats))));
}

}  // namespace

void ReadTextFile(const std::string& name, const editor::InputFormat& format) {
    ui::OpenPromptBar();
    ui::WriteAt("  Choose file to import - Wrong type may cause bizarre results",
                geometry::kPromptRow, 5, kPromptAttr);
    std::string path;
    bool opened = ChooseImportFile(name, editor::PickerMask(format.extension), path);
    editor::CopyScreenFrom(editor::screenCopy);
    if (!opened) {
        editor::state.fileName = BaseName(path);
        return;
    }
    std::string previousName = editor::state.fileName;
    editor::state.fileName = BaseName(path);
    ui::console::textAttr = kStartColour;
    ui::console::Clear();
    if (ImportTextFile(path)) return;
    editor::state.fileName = previousName;  // stopped: all as it was
    editor::CopyScreenFrom(editor::screenCopy);
}

Parameters ExtractParameters(std::string text) {
    Parameters p;
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'D') text = "1" + text;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && !isDigit(text[at])) ++at;
        unsigned value = 0;
        size_t start = at;
        for (; at < text.size() && isDigit(text[at]); ++at)
            value = (value * 10 + (text[at] - '0')) % 256;
        bool followed = at < text.size();
        if (at > start && followed && p.count < kMaxParameters)
            p.values[p.count++] = static_cast<uint8_t>(value);
    }
    return p;
}

size_t SauceTrailerBytes(const uint8_t* tail, size_t length) {
    if (length < kSauceRecordBytes) return 0;
    const uint8_t* record = tail + length - kSauceRecordBytes;
    if (std::memcmp(record, kSauceId, sizeof kSauceId - 1) != 0) return 0;
    size_t trailer = kSauceRecordBytes;
    size_t commentBytes =
        sizeof kCommentId - 1 + record[kSauceCommentCountAt] * kSauceCommentLineBytes;
    if (record[kSauceCommentCountAt] > 0 && length >= trailer + commentBytes &&
        std::memcmp(tail + length - trailer - commentBytes, kCommentId, sizeof kCommentId - 1) == 0)
        trailer += commentBytes;
    if (length > trailer && tail[length - trailer - 1] == kSub) ++trailer;
    return trailer;
}

int SauceImageWidth(const uint8_t* tail, size_t length) {
    if (SauceTrailerBytes(tail, length) == 0) return 0;
    const uint8_t* record = tail + length - kSauceRecordBytes;
    if (record[kSauceDataTypeAt] != kSauceBinaryText) return 0;
    return record[kSauceFileTypeAt] * 2;
}

std::string BaseName(const std::string& path) {
    std::string name = dos::LastComponent(path);
    return name.substr(0, dos::ExtensionDot(name));
}

AnsiDecoder StartAnsi(AnsiDecodeOptions options) {
    AnsiDecoder d;
    d.document = std::move(options.canvas);
    d.pen = options.start;
    d.startHeight = d.document.height;
    d.lastRow = std::max(d.document.height, options.growTo);
    d.clearing = editor::Cell{editor::kBlank, options.start.colour};
    SaveCursor(d, Parameters{});
    d.sequence.reserve(kMaxParameterText);
    return d;
}

void FeedAnsi(AnsiDecoder& d, const uint8_t* bytes, size_t count) {
    for (const uint8_t* end = bytes + count; bytes != end; ++bytes) {
        uint8_t byte = *bytes;
        switch (d.stage) {
            case AnsiDecoder::Stage::kText:
                if (byte == kEsc)
                    d.stage = AnsiDecoder::Stage::kEscape;
                else
                    PlayByte(d, byte);
                break;
            case AnsiDecoder::Stage::kEscape: PlayEscaped(d, byte); break;
            case AnsiDecoder::Stage::kSequence: PlaySequenceByte(d, byte); break;
        }
    }
}

void FinishAnsi(AnsiDecoder& d) {
    if (d.stage == AnsiDecoder::Stage::kEscape) ConsoleWrite(d, kEsc);
    d.stage = AnsiDecoder::Stage::kText;
}

editor::Document DecodeAnsi(const uint8_t* bytes, size_t count, AnsiDecodeOptions options,
                            AnsiPen* pen) {
    size_t tail = std::min(count, kMaxSauceTrailerBytes);
    size_t played = count - SauceTrailerBytes(bytes + count - tail, tail);
    AnsiDecoder d = StartAnsi(std::move(options));
    FeedAnsi(d, bytes, played);
    FinishAnsi(d);
    if (pen != nullptr) *pen = d.pen;
    return std::move(d.document);
}

bool ImportTextFile(const std::string& path) {
    ReadBuffer in;
    if (!dos::Open(path, in.file)) {
        StopForUnopenedFile(path, in.file);
        return true;
    }
    long played = PlayedLength(in.file);
    in.unread = played;
    // Played onto a canvas that may grow: a file that stays within the page plays as it would
    // onto the page alone, and one that does not is a tall document.
    AnsiDecodeOptions options{editor::PageDocument(),
                              {ui::console::Column(), ui::console::Row(), ui::console::textAttr},
                              editor::kMaxDocumentRows};
    AnsiDecoder decoder = StartAnsi(options);
    if (!PlayFile(in, decoder)) {
        dos::Close(in.file);
        return false;
    }
    int reached = decoder.document.height;
    int rows = editor::RowsToSave(decoder.document);
    bool tall = rows > editor::kRows && editor::tallCanvas;
    if (tall) {
        decoder.document.height = rows;
        decoder.document.cells.resize(static_cast<size_t>(rows) * editor::kColumns);
    } else if (reached > editor::kRows) {
        // Played again onto the page alone, which it ran off.
        options.growTo = 0;
        decoder = StartAnsi(std::move(options));
        in.unread = played;
        in.failed = !dos::Seek(in.file, 0);
        if (!in.failed && !PlayFile(in, decoder)) {
            dos::Close(in.file);
            return false;
        }
    }
    ShowDecoded(decoder);
    if (rows > editor::kRows && !tall) editor::NoteRowsOverPage(dos::LastComponent(path), rows);
    if (in.failed && editor::conversion.unattended)
        editor::ConversionFailed("cannot read " + path + ": " + dos::FailureText(in.file));
    dos::Close(in.file);
    editor::NotePageLoaded();
    return true;
}

}  // namespace blocks

namespace editor {

void GetScreen(const std::string& name, char format) {
    CopyScreenTo(screenCopy);
    ui::OpenPromptBar();
    char chosen = name.empty() ? blocks::AskFormat() : format;
    const InputFormat* reader = FindInputFormat(chosen);
    if (reader == nullptr) {
        CopyScreenFrom(screenCopy);  // Escape
        return;
    }
    reader->read(name, *reader);
}

void LoadScreen(const std::string& name, char format) {
    uint8_t textAttr = ui::console::textAttr;
    GetScreen(name, format);
    ui::console::textAttr = textAttr;
    ui::CursorHide();
}

}  // namespace editor
