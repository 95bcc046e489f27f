// Alt-F1: a second help screen beside the F1 one, of klim's own keys as the command table has
// them: the pages of normal mode, then those of tiny block mode, each key with its name. Drawn
// and removed as the F1 screen is; PgDn and PgUp turn the pages.
#pragma once

namespace commands {

void ShowKeysHelp();

}  // namespace commands
