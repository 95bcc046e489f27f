// Tools whose units have not landed yet: each does nothing, so that every key of the
// dispatch table is wired and ends cleanly.
#include "editor/tools.h"

namespace editor {

void DosShell() {}
void LoadPattern() {}
void PatternFill(int, int) {}
void ReplaceColour(uint8_t, uint8_t) {}
void CycleColours(uint8_t) {}
void ShadeBorder(int, int, uint8_t, int) {}
void ToggleBorderFormat(int, int, int, int) {}
void ToggleLargeText() {}
void TypeLargeText(uint8_t) {}
void ShowGradientPalette(int, int) {}
void GradientFill(int, int, int) {}
void GradientBlockFill() {}
void InstallScreenSaver() {}
void RemoveScreenSaver() {}
void InstallFastTimer() {}
void RemoveFastTimer() {}

}  // namespace editor
