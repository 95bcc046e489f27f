// The editor's own services that the key tables and the tools call: help, confirmations, undo,
// the colour picker and chart, the spacebar, flash mode, the DOS shell, the configuration and
// the timer hooks. Each runs to completion and returns.
#pragma once

#include <cstdint>

namespace editor {

// Help, confirmations and undo.
void ShowHelp();
void ConfirmQuit();
void ConfirmErase();
void TakeUndoSnapshot();
void Undo();

// Colour picker, ASCII chart, spacebar and flash mode.
uint8_t PickColour(int col, int row, uint8_t colour);
// The picker where every caller opens it, starting from the colour without its blink bit.
uint8_t PickColourFrom(uint8_t colour);
void ShowAsciiChart();
void RedefineSpacebar();
void ToggleFlashMode();

// DOS shell.
void DosShell();

// Start-up and shutdown pieces.
void BuildHelpScreen();
void LoadConfig();
void SaveConfig();
void InstallScreenSaver();
void RemoveScreenSaver();
void InstallFastTimer();
void RemoveFastTimer();

}  // namespace editor
