/*
 * Loads the type's terminfo entry, copies its colour facts out and frees it.
 */
#include "frontend/terminfo.h"

#include <curses.h>
#include <term.h>

#include <algorithm>

namespace frontend {

void ReadTerminfo(const char* term, bool& rgb, int& colours) {
    if (!term || !*term) return;
    int error = 0;
    // Without an error pointer, setupterm would exit the program on failure.
    if (setupterm(term, -1, &error) != OK) return;
    char rgbName[] = "RGB", tcName[] = "Tc", coloursName[] = "colors";
    rgb = tigetflag(rgbName) > 0 || tigetflag(tcName) > 0;
    // tigetnum is negative for an absent capability, which becomes 0.
    colours = std::max(0, tigetnum(coloursName));
    del_curterm(cur_term);
}

}  // namespace frontend
