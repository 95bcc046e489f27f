/*
 * Writes rows of cells as UTF-8 text, with SGR sequences where the colours change. For each row
 * the encoder finds the length worth writing, splits it into runs of equal rendition, and puts out
 * the change from the rendition shown so far, followed by the run's characters. That tracking
 * relies on each row ending in a reset, so no colour carries over to the next row.
 */
#include "output/utf8ansi.h"

#include "editor/screen.h"
#include "platform/cp437.h"
#include "platform/vga.h"

namespace output {

namespace {

constexpr uint8_t kDefaultAttr = 0x07;  // the rendition a reset gives
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBlank = 0x20;
constexpr const char* kRowEnd = "\x1b[0m\r\n";

// SGR bases: normal and bright foregrounds and backgrounds.
constexpr int kForeground = 30, kBrightForeground = 90, kBackground = 40, kBrightBackground = 100;

struct Rendition {
    int fg = 7, bg = 0;  // VGA colours 0..15
    bool blink = false;
    bool operator==(const Rendition&) const = default;
};

// Attribute 0x9E is yellow on bright blue (14 on 9) with iCE colours, and blinking yellow on blue
// (14 on 1) without.
Rendition RenditionOf(uint8_t attr, bool ice) {
    Rendition r;
    r.fg = attr & 0x0F;
    r.bg = attr >> 4 & (ice ? 0x0F : 0x07);
    r.blink = !ice && (attr & kBlinkBit) != 0;
    return r;
}

void AppendColour(std::string& out, int vga, bool background, bool trueColour) {
    if (trueColour) {
        uint32_t rgb = vga::kRgb[vga];
        out += std::to_string(background ? 48 : 38) + ";2;" + std::to_string(rgb >> 16) + ";" +
               std::to_string(rgb >> 8 & 0xFF) + ";" + std::to_string(rgb & 0xFF);
        return;
    }
    int base = background ? (vga < 8 ? kBackground : kBrightBackground)
                          : (vga < 8 ? kForeground : kBrightForeground);
    // VGA and ANSI numbers differ by swapping the red and blue bits, so AnsiToVga also converts
    // the other way: VGA 12, bright red, gives 90 + 1 = 91.
    out += std::to_string(base + vga::AnsiToVga(vga & 7));
}

// The SGR sequence that turns the display's rendition from `from` into `to`.
std::string Change(const Rendition& from, const Rendition& to, bool trueColour) {
    // The two renditions must differ, since empty parameters would make a reset. From grey on
    // black to yellow on blue the result holds "93;44".
    std::string params;
    auto next = [&params] {
        if (!params.empty()) params += ';';
    };
    if (from.blink != to.blink) {
        next();
        params += to.blink ? "5" : "25";
    }
    if (from.fg != to.fg) {
        next();
        AppendColour(params, to.fg, false, trueColour);
    }
    if (from.bg != to.bg) {
        next();
        AppendColour(params, to.bg, true, trueColour);
    }
    return "\x1b[" + params + "m";
}

// Columns up to the last one that a reset row would not show as it is.
int RowLength(const editor::Document& page, int y) {
    // A space on a coloured background stops the trimming because it is visible. A wholly blank
    // row gives 0 and is written as its row end alone.
    int length = page.width;
    while (length > 0 && editor::CellAt(page, length, y).ch == kBlank &&
           editor::CellAt(page, length, y).attr == kDefaultAttr)
        --length;
    return length;
}

}  // namespace

std::string EncodeUtf8Ansi(const editor::Document& page, int top, int end,
                           const Utf8AnsiOptions& options) {
    std::string out;
    for (int y = top; y < end; ++y) {
        Rendition shown = RenditionOf(kDefaultAttr, options.iceColours);
        int length = RowLength(page, y);
        // Each run of one rendition goes out as its characters after the change to it.
        for (int x = 1; x <= length;) {
            Rendition wanted = RenditionOf(editor::CellAt(page, x, y).attr, options.iceColours);
            // This end is the column after the run and hides the parameter of the same name, which
            // bounds the rows.
            int end = x + 1;
            while (end <= length &&
                   RenditionOf(editor::CellAt(page, end, y).attr, options.iceColours) == wanted)
                ++end;
            if (wanted != shown) out += Change(shown, wanted, options.trueColour);
            shown = wanted;
            out += cp437::CellsToUtf8(&editor::CellAt(page, x, y).ch, static_cast<size_t>(end - x));
            x = end;
        }
        out += kRowEnd;
    }
    return out;
}

Encoded EncodeUtf8AnsiFile(const editor::Document& document, const OutputArea& area,
                           const OutputOptions& options) {
    Utf8AnsiOptions utf8;
    utf8.trueColour = options.text.utf8TrueColour;
    // The iCE flag comes from the document and not from the options, as it decides what attribute
    // bit 7 means in these cells.
    utf8.iceColours = document.iceColours;
    return {EncodeUtf8Ansi(document, area.top, area.end, utf8), {}};
}

}  // namespace output
