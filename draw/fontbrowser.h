// The font browser of large text: F2 in Alt-T's file picker lists every font found where font
// names are looked up (font sets, each font of a collection, FIGlet fonts) by the name and kind
// inside its file, with a sample word drawn in the highlighted one. Up, Down, Left, Right,
// PgUp, PgDn, Home, End and the mouse move; '+' and '-' change the outline style outline fonts
// are drawn with (kept for the run); Enter or the left button chooses, Esc or the right button
// goes back.
#pragma once

#include <cstdint>
#include <string>

namespace draw {

// The picker's key for the browser.
constexpr uint8_t kFontBrowserScan = 60;  // F2

// The chosen font's large-text name, or "" when the user went back.
std::string BrowseFonts();

}  // namespace draw
