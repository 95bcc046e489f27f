// terminfo's colour facts of a terminal type, read without touching the terminal (its header's
// macros stay out of the rest of the front end).
#pragma once

namespace frontend {

// RGB or Tc set, and the colors number; both left as they are when TERM has no entry.
void ReadTerminfo(const char* term, bool& rgb, int& colours);

}  // namespace frontend
