/*
 * Plays bytes into a libvterm terminal and reads its screen back as code page 437 glyphs and VGA
 * colours, so that tests can compare it with a page. Code page 437 input is first turned into
 * UTF-8 and then takes the same path. Each call creates and frees its own terminal, so no state
 * passes between calls.
 */
#include "tests/vterm_peer.h"

#include <vterm.h>

#include "platform/cp437.h"
#include "platform/vga.h"

namespace testing_support {

namespace {

// The colour is a copy, so the conversion to RGB below changes nothing in the caller's cell.
int VgaOf(VTermScreen* screen, VTermColor colour, int missing) {
    if ((VTERM_COLOR_IS_DEFAULT_FG(&colour) && missing == 7) ||
        (VTERM_COLOR_IS_DEFAULT_BG(&colour) && missing == 0))
        return missing;
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        int index = colour.indexed.idx;
        // The low three bits change order and bit 3 is added back: index 9 gives 4 + 8 = 12.
        if (index < 16) return vga::AnsiToVga(index & 7) + (index & 8);
        vterm_screen_convert_color_to_rgb(screen, &colour);
    }
    return vga::NearestColour(
        static_cast<uint32_t>(colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue));
}

}  // namespace

std::vector<TermCell> PlayIntoVterm(const std::string& bytes, int columns, int rows) {
    VTerm* vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, bytes.data(), bytes.size());
    std::vector<TermCell> cells;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
            TermCell c;
            // libvterm marks a cell that was never written with a zero character, which counts as
            // a space here.
            c.glyph = cp437::FromUnicode(cell.chars[0] == 0 ? U' ' : cell.chars[0]);
            c.fg = VgaOf(screen, cell.fg, 7);
            c.bg = VgaOf(screen, cell.bg, 0);
            // Swapping comes before the bold test, so bold brightens the foreground as shown.
            if (cell.attrs.reverse) std::swap(c.fg, c.bg);
            if (cell.attrs.bold && c.fg < 8) c.fg += 8;
            c.blink = cell.attrs.blink;
            cells.push_back(c);
        }
    }
    vterm_free(vt);
    return cells;
}

std::vector<TermCell> PlayCp437IntoVterm(const std::string& bytes, int columns, int rows) {
    constexpr char kEsc = 0x1B;
    std::string text;
    for (size_t at = 0; at < bytes.size(); ++at) {
        auto byte = static_cast<uint8_t>(bytes[at]);
        if (byte == kEsc) {
            // The search starts after ESC and its introducer, so "[31m" ends at the m. A sequence
            // without a final letter takes the rest of the input.
            size_t end =
                bytes.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", at + 2);
            end = end == std::string::npos ? bytes.size() - 1 : end;
            text += bytes.substr(at, end - at + 1);
            at = end;
        } else {
            text += byte < 0x20 ? std::string(1, static_cast<char>(byte)) : cp437::ToUtf8(byte);
        }
    }
    return PlayIntoVterm(text, columns, rows);
}

}  // namespace testing_support
