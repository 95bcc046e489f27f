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
void CopyBlock() {}
void MoveBlock() {}
void PlaceBlock(bool) {}
void ChooseJustification() {}
void RejustifyLine() {}
void WipeOut() {}
void LoadConfig() {}
void SaveConfig() {}
void InstallScreenSaver() {}
void RemoveScreenSaver() {}
void InstallFastTimer() {}
void RemoveFastTimer() {}
void EllipseTool() {}
void FloodFillPixels(int, int, uint8_t, uint8_t) {}
void ReplacePixelColour(uint8_t, uint8_t) {}
void PixelLineTool(uint8_t) {}
void CopyPixelBlock() {}
void MovePixelBlock() {}
void PlacePixelBlock(bool) {}

}  // namespace editor
