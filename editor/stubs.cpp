// Tools whose units have not landed yet: each does nothing, so that every key of the
// dispatch table is wired and ends cleanly.
#include "editor/tools.h"

namespace editor {

void DosShell() {}
void LoadPattern() {}
void PatternFill(int, int) {}
void ToggleLargeText() {}
void TypeLargeText(uint8_t) {}
void InstallScreenSaver() {}
void RemoveScreenSaver() {}
void InstallFastTimer() {}
void RemoveFastTimer() {}

}  // namespace editor
