#include "blocks/import.h"

#include <algorithm>
#include <cstring>

#include "blocks/native.h"
#include "blocks/utf8ansi.h"
#include "editor/sauce.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/dos.h"
#include "ui/picker.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace blocks {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSub = 0x1A;
constexpr uint8_t kFirstFinalByte = 0x41;  // "A"
constexpr uint8_t kLastFinalByte = 0x7A;   // "z"
constexpr uint8_t kStartColour = 0x0F;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBrightBit = 0x08;
constexpr int kPromptRow = 25;
constexpr uint8_t kPromptAttr = 0x1E;

const char kSauceId[] = "SAUCE00";
const char kCommentId[] = "COMNT";
constexpr size_t kSauceCommentCountAt = 104;

// For one import: the rendition flags and the saved cursor.
struct ImportState {
    bool bold = false;
    bool blink = false;
    int savedCol = 1, savedRow = 1;
};

// The file, read in blocks into one fixed buffer.
struct ReadBuffer {
    dos::File file;
    std::array<uint8_t, kReadBlockBytes> bytes{};
    size_t count = 0, pos = 0;
    long unread = 0;  // bytes of the file still to be played
    bool failed = false;
};

bool NextByte(ReadBuffer& in, uint8_t& byte) {
    if (in.pos >= in.count) {
        if (in.unread <= 0) return false;
        long got = dos::Read(in.file, in.bytes.data(),
                             static_cast<size_t>(std::min<long>(kReadBlockBytes, in.unread)));
        if (got <= 0) {
            in.failed = true;
            in.unread = 0;
            return false;
        }
        in.count = static_cast<size_t>(got);
        in.pos = 0;
        in.unread -= got;
    }
    byte = in.bytes[in.pos++];
    return true;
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

uint8_t& Colour() { return ui::console::textAttr; }

int Parameter(const Parameters& p, int index, int missing) {
    return index < p.count ? p.values[index] : missing;
}

void MoveTo(int col, int row) {
    if (editor::OnScreen(col, row)) ui::console::GotoXY(col, row);
}

void CursorUp(ImportState&, const Parameters& p) {
    int n = Parameter(p, 0, 1), row = ui::console::Row();
    MoveTo(ui::console::Column(), row > n ? row - n : 1);
}

void CursorDown(ImportState&, const Parameters& p) {
    int n = Parameter(p, 0, 1), row = ui::console::Row();
    MoveTo(ui::console::Column(), row + n < editor::kRows ? row + n : editor::kRows);
}

void CursorRight(ImportState&, const Parameters& p) {
    int n = Parameter(p, 0, 1), col = ui::console::Column();
    MoveTo(col + n < editor::kColumns ? col + n : editor::kColumns, ui::console::Row());
}

void CursorLeft(ImportState&, const Parameters& p) {
    int n = Parameter(p, 0, 1), col = ui::console::Column();
    MoveTo(col > n ? col - n : 1, ui::console::Row());
}

void CursorPosition(ImportState&, const Parameters& p) {
    if (p.count == 0)
        MoveTo(1, 1);
    else if (p.count == 1)
        MoveTo(1, p.values[0]);
    else
        MoveTo(p.values[1], p.values[0]);
}

void SaveCursor(ImportState& s, const Parameters&) {
    s.savedCol = ui::console::Column();
    s.savedRow = ui::console::Row();
}

void RestoreCursor(ImportState& s, const Parameters&) { MoveTo(s.savedCol, s.savedRow); }

void ReportPosition(ImportState& s, const Parameters& p) {
    if (Parameter(p, 0, 0) == 6) RestoreCursor(s, p);
}

void EraseScreen(ImportState&, const Parameters& p) {
    if (Parameter(p, 0, 0) == 2) ui::console::Clear();
}

void EraseLine(ImportState&, const Parameters&) { ui::console::ClearToEndOfLine(); }

// ANSI colour numbers 0..7 as PC colours.
constexpr uint8_t kAnsiColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void SetRendition(ImportState& s, uint8_t value) {
    uint8_t& colour = Colour();
    switch (value) {
        case 0:
            colour = 0x07;
            s.blink = s.bold = false;
            return;
        case 1:
            s.bold = true;
            colour |= kBrightBit;
            return;
        case 4: colour = 0x01; return;
        case 5: s.blink = true; return;
        case 7: colour = 0x70; return;
        case 9: colour = 0x00; return;
        default: break;
    }
    if (value >= 30 && value <= 37) {
        uint8_t foreground = kAnsiColours[value - 30] | (s.bold ? kBrightBit : 0);
        colour = static_cast<uint8_t>((colour & 0x70) | foreground);
    } else if (value >= 40 && value <= 47) {
        colour = static_cast<uint8_t>((colour & 0x8F) | kAnsiColours[value - 40] << 4);
    }
}

void GraphicRendition(ImportState& s, const Parameters& p) {
    for (int i = 0; i < p.count; ++i) SetRendition(s, p.values[i]);
}

struct Sequence {
    uint8_t finalByte;
    void (*run)(ImportState&, const Parameters&);
};

constexpr Sequence kSequences[] = {
    {'A', CursorUp},       {'B', CursorDown},     {'C', CursorRight}, {'D', CursorLeft},
    {'H', CursorPosition}, {'F', CursorPosition}, {'s', SaveCursor},  {'u', RestoreCursor},
    {'n', ReportPosition}, {'J', EraseScreen},    {'K', EraseLine},   {'m', GraphicRendition},
};

void RunSequence(ImportState& s, uint8_t finalByte, const std::string& text) {
    for (const Sequence& sequence : kSequences) {
        if (sequence.finalByte == finalByte) {
            sequence.run(s, ExtractParameters(text));
            return;
        }
    }
}

bool IsFinalByte(uint8_t byte) { return byte >= kFirstFinalByte && byte <= kLastFinalByte; }

// After ESC "[": collects the sequence and carries it out; an unfinished one does nothing.
void PlayControlSequence(ImportState& s, ReadBuffer& in) {
    std::string text;
    uint8_t byte = 0;
    do {
        if (!NextByte(in, byte)) return;
        if (text.size() < kMaxParameterText) text.push_back(static_cast<char>(byte));
    } while (!IsFinalByte(byte));
    RunSequence(s, byte, text);
}

void PlayEscape(ImportState& s, ReadBuffer& in) {
    uint8_t next = 0;
    if (!NextByte(in, next)) {
        ui::console::Write(kEsc);
    } else if (next == '[') {
        PlayControlSequence(s, in);
    } else {
        ui::console::Write(kEsc);
        ui::console::Write(next);
    }
}

void PlayByte(const ImportState& s, uint8_t byte) {
    if (s.blink) Colour() |= kBlinkBit;
    int col = ui::console::Column(), row = ui::console::Row();
    switch (byte) {
        case kCr: ui::console::GotoXY(1, row); return;
        case kLf:
            if (row < editor::kRows) ui::console::GotoXY(1, row + 1);
            return;
        case kSub: return;
        default: break;
    }
    // The last cell takes every byte written to it, so the screen never scrolls.
    if (col == editor::kColumns && row == editor::kRows)
        editor::PutCell(col, row, Colour(), byte);
    else
        ui::console::Write(byte);
}

void Play(ReadBuffer& in) {
    ImportState s;
    SaveCursor(s, Parameters{});
    uint8_t byte = 0;
    while (NextByte(in, byte)) {
        if (byte == kEsc)
            PlayEscape(s, in);
        else
            PlayByte(s, byte);
    }
}

// The file could not be opened after all: the program stops, as it cannot go on with the
// screen it was asked for.
void StopForUnopenedFile(const std::string& path) {
    ui::console::Write(" *** Input File [" + path + "] could not be opened.\r\n\r\n");
    editor::ConversionFailed("cannot open " + path);
    editor::state.quit = true;
}

// Step by step until a file opens or the picker is cancelled; false when it was cancelled or,
// in a conversion, when the named file cannot be opened.
bool ChooseImportFile(std::string name, const std::string& extension, std::string& path) {
    for (;;) {
        if (!name.empty()) {
            path = name;
            name.clear();
        } else if (ui::PickFile("*." + extension, path) != ui::kPickChosen) {
            path.clear();
            return false;
        }
        dos::File file;
        if (dos::Open(path, file)) {
            dos::Close(file);
            return true;
        }
        if (editor::conversion.unattended) {
            editor::ConversionFailed("cannot open " + path);
            path.clear();
            return false;
        }
        ui::OpenPromptBar();
        ui::WriteAt("  Error - File not found", kPromptRow, 5, kPromptAttr);
    }
}

char AskFormat() {
    return static_cast<char>(ui::ChooseKey("  Enter file format : [A]nsi [B]inary A[S]CII ",
                                           kPromptRow, 1, kPromptAttr,
                                           ui::Chars(std::string(1, kEsc) + "ABSU")));
}

// The text file named, or chosen in the picker, played onto a cleared screen.
void ImportChosenFile(const std::string& name, char format) {
    ui::OpenPromptBar();
    ui::WriteAt("  Choose file to import - Wrong type may cause bizarre results", kPromptRow, 5,
                kPromptAttr);
    std::string path;
    bool opened = ChooseImportFile(name, format == 'A' ? "ANS" : "ASC", path);
    editor::state.fileName = BaseName(path);
    editor::CopyScreenFrom(editor::screenCopy);
    if (!opened) return;
    ui::console::textAttr = kStartColour;
    ui::console::Clear();
    ImportTextFile(path);
    TakeSauceOf(path, false);
}

// UTF-8 ANSI is not in the prompt's text, which stays as it is: U picks it.
void LoadChosenUtf8(const std::string& name) {
    std::string path = name;
    if (path.empty() && ui::PickFile("*.UTF", path) != ui::kPickChosen) return;
    LoadUtf8Ansi(path);
}

void LoadChosenImage(const std::string& name) {
    std::string path = name;
    if (path.empty() && ui::PickFile("*.BIN", path) != ui::kPickChosen) return;
    LoadNativeImage(path);
}

}  // namespace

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

void TakeSauceOf(const std::string& path, bool nativeImage) {
    std::vector<uint8_t> bytes;
    if (!dos::ReadWholeFile(dos::ResolveName(path), bytes)) bytes.clear();
    editor::TakeLoadedSauce(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), nativeImage);
}

std::string BaseName(const std::string& path) {
    std::string name = dos::LastComponent(path);
    return name.substr(0, name.find('.'));
}

void ImportTextFile(const std::string& path) {
    ReadBuffer in;
    if (!dos::Open(path, in.file)) {
        StopForUnopenedFile(path);
        return;
    }
    in.unread = PlayedLength(in.file);
    Play(in);
    dos::Close(in.file);
    if (in.failed && editor::conversion.unattended) editor::ConversionFailed("cannot read " + path);
}

}  // namespace blocks

namespace editor {

void GetScreen(const std::string& name, char format) {
    CopyScreenTo(screenCopy);
    ui::OpenPromptBar();
    char chosen = name.empty() ? blocks::AskFormat() : format;
    if (chosen == 'A' || chosen == 'S') {
        blocks::ImportChosenFile(name, chosen);
        return;
    }
    CopyScreenFrom(screenCopy);
    if (chosen == 'B') blocks::LoadChosenImage(name);
    if (chosen == 'U') blocks::LoadChosenUtf8(name);
}

void LoadScreen(const std::string& name, char format) {
    uint8_t textAttr = ui::console::textAttr;
    GetScreen(name, format);
    ui::console::textAttr = textAttr;
    ui::CursorHide();
}

}  // namespace editor
