// The prompt line: a one-line field editor, number readers, single-key choices and yes/no
// questions, all on one screen row and all reading the keyboard directly (never a macro).
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

enum EditAction : uint8_t {
    kActNone = 0,
    kActEnterChar = 1,
    kActLiteral = 2,
    kActAccept = 3,
    kActCancel = 4,
    kActRestore = 5,
    kActHome = 6,
    kActEnd = 7,
    kActLeft = 8,
    kActRight = 9,
    kActWordLeft = 10,
    kActWordRight = 11,
    kActDeleteLeft = 12,
    kActDeleteHere = 13,
    kActDeleteToEnd = 14,
    kActDeleteToStart = 15,
    kActClear = 16,
    kActDeleteWord = 17,
    kActToggleInsert = 18,
};

// The input settings, fixed at these values.
struct InputSettings {
    bool upperCaseInput = false;
    bool cursorAtEnd = true;
    bool trimResult = true;
    bool insertByDefault = true;
    bool echoChoice = false;
    bool hideChoiceCursor = false;
    int visibleWidth = 0;
    bool clearOnFirstChar = true;
};
extern InputSettings inputSettings;

// Maps a key word (scan code high, character low) to the field editor's action.
using KeyClassifier = EditAction (*)(uint16_t keyWord);
extern KeyClassifier classifier;  // ClassifyEditKey, installed at start-up
// The standard classifier; after Ctrl-Q it reads the second key of the pair itself.
EditAction ClassifyEditKey(uint16_t keyWord);

// Reads one key word straight from the keyboard, idling while none is waiting: never a macro
// key, never recorded.
uint16_t ReadKeyWord();

// Edits text after the prompt at (row, col); Esc gives back the initial text with cancelled set.
void EditField(const std::string& prompt, int row, int col, int maxLength, uint8_t promptAttr,
               uint8_t textAttr, uint8_t controlAttr, bool& cancelled, std::string& text);
// The number text rule: spaces, optional sign, decimal digits or "$" and hex digits, int32.
std::optional<int32_t> ParseNumber(const std::string& text);
// Edits the value as text until it reads as a number within minimum..maximum (no range check
// when both are 0) or the edit is cancelled.
void ReadLongNumber(const std::string& prompt, int row, int col, int maxLength, uint8_t promptAttr,
                    uint8_t textAttr, int32_t minimum, int32_t maximum, bool& cancelled,
                    int32_t& value);
// As ReadLongNumber for 16-bit values; bounds 0 and 0 mean 0..65535.
void ReadWordNumber(const std::string& prompt, int row, int col, int maxLength, uint8_t promptAttr,
                    uint8_t textAttr, uint16_t minimum, uint16_t maximum, bool& cancelled,
                    uint16_t& value);
using CharSet = std::bitset<256>;
CharSet Chars(const std::string& members);
// Waits for one of the allowed characters (upper-cased; an extended key reads as 0).
uint8_t ChooseKey(const std::string& prompt, int row, int col, uint8_t attr,
                  const CharSet& allowed);
// A Y/N question; a default of Y or N is shown in brackets and taken on Enter.
bool AskYesNo(const std::string& prompt, int row, int col, uint8_t attr, char defaultAnswer);

// Installs the standard classifier and the fixed input settings.
void InitPrompt();

}  // namespace ui
