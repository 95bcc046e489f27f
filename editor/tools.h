// The entry procedures of the tools that the editing loop dispatches to. Each runs to
// completion and returns.
#pragma once

#include <cstdint>
#include <string>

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

// Drawing tools.
void RunLineDrawing();
void ShowQuickLineHelp(int col, int row);
// The line character that key ch types in quick line set n, or 0 when it types nothing.
uint8_t TranslateQuickKey(int set, uint8_t ch);
void DrawBox();
void ChooseFrame();
void LoadPattern();
void PatternFill(int col, int row);
void ReplaceColour(uint8_t from, uint8_t to);
void CycleColours(uint8_t colour);
void ShadeBorder(int col, int row, uint8_t attr, int direction);
void ToggleBorderFormat(int col, int row, int style, int direction);
void ToggleLargeText();
void TypeLargeText(uint8_t ch);
void ShowGradientPalette(int col, int row);
void GradientFill(int col, int row, int direction);
void GradientBlockFill();
// Shift with keypad 1, 7, 3 or 9 in gradient mode: the start or end level moves by one.
void MoveGradientRange(int digit);

// Blocks and text.
void CopyBlock();
void MoveBlock();
void PlaceBlock(bool transparent);
void ChooseJustification();
void RejustifyLine();
void WipeOut();
// Loads a screen; an empty name asks for one. format: 'A' ANSI, 'S' ASCII, 'B' native, 0 ask.
void GetScreen(const std::string& name, char format);
// GetScreen as the editing loops and the command line call it: the console text colour in force
// before comes back afterwards and the hardware cursor is hidden.
void LoadScreen(const std::string& name, char format);

// Output.
void SaveScreen(const std::string& name, char format);
void EditOutputOptions();
// The page's SAUCE record (Alt-N), klim's own settings (Alt-O), iCE colours on or off (Alt-V).
void EditSauce();
void EditSettings();
void ToggleIceColours();

// Start-up and shutdown pieces.
void BuildHelpScreen();
void LoadConfig();
void SaveConfig();
void InstallScreenSaver();
void RemoveScreenSaver();
void InstallFastTimer();
void RemoveFastTimer();

// Tiny block mode: one pass of its loop, and its drawing tools.
void TinyEditStep();
void PixelPen(uint8_t key);
void EllipseTool();
void FloodFillPixels(int x, int y, uint8_t oldColour, uint8_t newColour);
void ReplacePixelColour(uint8_t oldColour, uint8_t newColour);
void PixelLineTool(uint8_t colour);
void CopyPixelBlock();
void MovePixelBlock();
void PlacePixelBlock(bool transparent);

}  // namespace editor
