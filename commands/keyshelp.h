// Alt-F1: a second help screen beside the F1 one, of klim's own list of keys as the command
// table has them: the keys that work alike in both modes, then those of normal mode and of tiny
// block mode, each with its name. Drawn and removed as the F1 screen is.
#pragma once

namespace commands {

void ShowKeysHelp();

}  // namespace commands
