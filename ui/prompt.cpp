/*
 * Reads answers typed on one screen row: edited text, numbers, and single keys. EditField repeats
 * one cycle: scroll and draw the Field, read a key word, let the classifier turn it into an
 * EditAction, and have Apply change the Field. ReadWordNumber widens its value for ReadLongNumber,
 * which reruns EditField until ParseNumber and the range accept the text. AskYesNo rests on
 * ChooseKey, which reads keys without a Field. All of them consult the global inputSettings;
 * ReadLongNumber and AskYesNo change one setting for the length of a call and must put it back
 * before returning.
 */
#include "ui/prompt.h"

#include <algorithm>
#include <cstdint>

#include "platform/machine.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace ui {

InputSettings inputSettings;
KeyClassifier classifier = ClassifyEditKey;

namespace {

constexpr uint8_t kCtrlP = 0x10;
constexpr uint8_t kCtrlQ = 0x11;
constexpr uint8_t kEnterChar = 0x0D;
// Code 0x01 shows as 65, the letter A, and 0x10 as 80, the letter P.
constexpr uint8_t kFirstControlShown = 64;  // a control character shows as code + 64
constexpr char kInvalidNumber[] = "Invalid number. Press any key...";
constexpr int kMessageWidth = 33;  // narrower prompt lines only ring the bell
constexpr uint8_t kBell = 7;
constexpr uint32_t kWordMaximum = 65535;

uint8_t UpperCase(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

uint8_t CharOf(uint16_t keyWord) { return keyWord & 0xFF; }
uint8_t ScanOf(uint16_t keyWord) { return keyWord >> 8; }

// Only the low byte changes. An extended key has character 0, which UpperCase leaves alone, so its
// scan code still reaches the classifier intact.
uint16_t WithUpperCaseChar(uint16_t keyWord) {
    return static_cast<uint16_t>((keyWord & 0xFF00) | UpperCase(CharOf(keyWord)));
}

struct KeyAction {
    uint8_t code;  // character code, or scan code of an extended key
    EditAction action;
};

// Control characters: Ctrl-P, Enter, Esc, Ctrl-R, Ctrl-S, Ctrl-D, Ctrl-A, Ctrl-F, Backspace, DEL,
// Ctrl-G, Ctrl-Y, Ctrl-X, Ctrl-T.
const KeyAction kCharActions[] = {
    {kCtrlP, kActLiteral},  {0x0D, kActAccept},     {0x1B, kActCancel},     {0x12, kActRestore},
    {0x13, kActLeft},       {0x04, kActRight},      {0x01, kActWordLeft},   {0x06, kActWordRight},
    {0x08, kActDeleteLeft}, {0x7F, kActDeleteLeft}, {0x07, kActDeleteHere}, {0x19, kActClear},
    {0x18, kActClear},      {0x14, kActDeleteWord},
};

// Extended keys: Home, End, Left, Right, Ctrl-Left, Ctrl-Right, Del, Ctrl-End, Ctrl-Home, Ins.
const KeyAction kScanActions[] = {
    {0x47, kActHome},         {0x4F, kActEnd},         {0x4B, kActLeft},
    {0x4D, kActRight},        {0x73, kActWordLeft},    {0x74, kActWordRight},
    {0x53, kActDeleteHere},   {0x75, kActDeleteToEnd}, {0x77, kActDeleteToStart},
    {0x52, kActToggleInsert},
};

// The second key of a Ctrl-Q pair, by its upper-cased character (letter or Ctrl-letter).
const KeyAction kCtrlQActions[] = {
    {'S', kActHome},        {0x13, kActHome},        {'D', kActEnd},     {0x04, kActEnd},
    {'Y', kActDeleteToEnd}, {0x19, kActDeleteToEnd}, {'L', kActRestore}, {0x0C, kActRestore},
};

// The table size is deduced, so rows can be added without a count to maintain. A code in no row
// gives kActNone, which Apply ignores.
template <size_t N>
EditAction Lookup(const KeyAction (&table)[N], uint8_t code) {
    for (const KeyAction& entry : table)
        if (entry.code == code) return entry.action;
    return kActNone;
}

bool IsSpace(char ch) { return ch == ' '; }

// Strips spaces only, at both ends; text of nothing but spaces becomes empty.
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The cursor shape tells insert mode from overwrite mode.
void ShowModeCursor(bool insert) {
    if (insert)
        CursorInsert();
    else
        CursorNormal();
}

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// The working state of one field edit; p is 1-based, length + 1 being after the last character.
struct Field {
    std::string b;
    int p = 1;
    // The number of characters scrolled off to the left: screen cell i of the field shows
    // character s + i.
    int s = 0;
    int maxLength = 1;
    int visible = 1;
    bool insert = true;

    int Len() const { return Length(b); }
    // B[i], 1-based; only called with 1 <= i <= length.
    char At(int i) const { return b[static_cast<size_t>(i - 1)]; }
};

// Text longer than the field is cut to maxLength here. The scroll offset s is left as it is, so
// Scroll must run before the next drawing.
void OpenAtStart(Field& f, const std::string& initial) {
    f.b = initial.substr(0, static_cast<size_t>(f.maxLength));
    f.p = inputSettings.cursorAtEnd ? f.Len() + 1 : 1;
}

// Keeps s < p <= s + visible + 1, so the cursor may stand one column past the last visible cell,
// where it rests after the final character. With visible 10, s 0 and p 15, s becomes 4 and the
// cursor lands 10 columns right of the field's start.
void Scroll(Field& f) {
    if (f.p > f.s + f.visible + 1)
        f.s = f.p - (f.visible + 1);
    else if (f.s + 1 > f.p)
        f.s = f.p - 1;
}

// Draws every visible cell, with blanks past the end of the text, so characters left from a longer
// text are wiped. Codes below 32 appear as a letter or sign in controlAttr, which is all that sets
// them apart from typed ones.
void ShowField(const Field& f, int row, int fieldCol, uint8_t textAttr, uint8_t controlAttr) {
    for (int i = 1; i <= f.visible; ++i) {
        int index = f.s + i;
        uint8_t ch = index <= f.Len() ? static_cast<uint8_t>(f.At(index)) : ' ';
        if (ch < 32)
            WriteAt(std::string(1, static_cast<char>(ch + kFirstControlShown)), row,
                    fieldCol + i - 1, controlAttr);
        else
            WriteAt(std::string(1, static_cast<char>(ch)), row, fieldCol + i - 1, textAttr);
    }
}

// In insert mode a full field drops the key. In overwrite mode typing goes on in a full field
// until the cursor passes maxLength, and at the end of the text the string first grows by one to
// give the character a place.
void EnterChar(Field& f, uint8_t ch) {
    if (f.insert) {
        if (f.Len() >= f.maxLength) return;
        f.b.insert(static_cast<size_t>(f.p - 1), 1, static_cast<char>(ch));
        ++f.p;
        return;
    }
    if (f.p > f.maxLength) return;
    if (f.p > f.Len()) f.b.resize(static_cast<size_t>(f.p), ' ');
    f.b[static_cast<size_t>(f.p - 1)] = static_cast<char>(ch);
    ++f.p;
}

// Steps back over spaces, then over the word, stopping on the space before it or at 0; the last
// increment puts the cursor on the word's first letter. In "load file" with p 10, p falls to 5 and
// ends at 6. The p >= 1 tests must come first, since At accepts no lower index.
void WordLeft(Field& f) {
    if (f.p <= 1) return;
    --f.p;
    while (f.p >= 1 && (f.p > f.Len() || IsSpace(f.At(f.p)))) --f.p;
    while (f.p >= 1 && !IsSpace(f.At(f.p))) --f.p;
    ++f.p;
}

// Skips the rest of the word and the spaces after it: in "load file" p goes from 1 to 5, then to
// 6. With no further word it stops at length + 1.
void WordRight(Field& f) {
    if (f.p > f.Len()) return;
    ++f.p;
    while (f.p <= f.Len() && !IsSpace(f.At(f.p))) ++f.p;
    while (f.p <= f.Len() && IsSpace(f.At(f.p))) ++f.p;
}

void DeleteLeft(Field& f) {
    if (f.p < 2) return;
    --f.p;
    f.b.erase(static_cast<size_t>(f.p - 1), 1);
    // When the window reaches the end of the text, it moves back one column so that hidden text on
    // the left returns. Scroll corrects the offset if this would leave the cursor outside.
    if (f.s > 0 && f.s + f.visible >= f.Len()) --f.s;
}

// Deletes from the cursor, not from the start of the word, and takes the following spaces too:
// "load file now" at p 6 loses 5 characters and becomes "load now". On a space only the run of
// spaces goes.
void DeleteWord(Field& f) {
    if (f.p > f.Len()) return;
    int q = f.p;
    if (!IsSpace(f.At(q)))
        while (q <= f.Len() && !IsSpace(f.At(q))) ++q;
    while (q <= f.Len() && IsSpace(f.At(q))) ++q;
    f.b.erase(static_cast<size_t>(f.p - 1), static_cast<size_t>(q - f.p));
}

// Carries out one editing action; accept and cancel are handled by the caller.
void Apply(Field& f, EditAction action, uint8_t ch, const std::string& initial) {
    switch (action) {
        case kActEnterChar: EnterChar(f, ch); break;
        case kActRestore: OpenAtStart(f, initial); break;
        case kActHome: f.p = 1; break;
        case kActEnd: f.p = f.Len() + 1; break;
        case kActLeft:
            if (f.p > 1) --f.p;
            break;
        case kActRight:
            if (f.p <= f.Len()) ++f.p;
            break;
        case kActWordLeft: WordLeft(f); break;
        case kActWordRight: WordRight(f); break;
        case kActDeleteLeft: DeleteLeft(f); break;
        case kActDeleteHere:
            if (f.p <= f.Len()) f.b.erase(static_cast<size_t>(f.p - 1), 1);
            break;
        case kActDeleteToEnd:
            if (f.p - 1 < f.Len()) f.b.resize(static_cast<size_t>(f.p - 1));
            break;
        case kActDeleteToStart:
            // The character under the cursor stays: "load file" at p 6 loses 5 characters and
            // leaves "file".
            f.b.erase(0, static_cast<size_t>(std::min(f.p - 1, f.Len())));
            f.p = 1;
            break;
        case kActClear:
            f.b.clear();
            f.p = 1;
            break;
        case kActDeleteWord: DeleteWord(f); break;
        case kActToggleInsert:
            f.insert = !f.insert;
            ShowModeCursor(f.insert);
            break;
        default: break;
    }
}

uint16_t ReadFieldKey() {
    uint16_t key = ReadKeyWord();
    return inputSettings.upperCaseInput ? WithUpperCaseChar(key) : key;
}

std::string DecimalText(int32_t value) { return std::to_string(value); }

std::string PadRight(const std::string& text, int width) {
    std::string out = text;
    if (Length(out) < width) out.resize(static_cast<size_t>(width), ' ');
    return out;
}

}  // namespace

// The order of the tests matters. Word 0 must be caught before the extended keys, where its scan
// code 0 would match nothing. DEL (0x7F) is kept out of the printable range so that it reaches
// kCharActions as a deletion. After Ctrl-Q a second key is used up even when it completes no pair,
// and the result is then kActNone.
EditAction ClassifyEditKey(uint16_t keyWord) {
    uint8_t ch = CharOf(keyWord);
    if (keyWord == 0) return kActCancel;  // as after Ctrl-Break
    if (ch == 0) return Lookup(kScanActions, ScanOf(keyWord));
    if ((ch >= 0x20 && ch <= 0x7E) || ch >= 0x80) return kActEnterChar;
    if (ch == kCtrlQ) return Lookup(kCtrlQActions, UpperCase(CharOf(ReadKeyWord())));
    return Lookup(kCharActions, ch);
}

// A glyph key is no Enter or Backspace to a prompt: it is left out.
uint16_t ReadKeyWord() {
    uint16_t key = 0;
    do {
        // Waits as long as it takes; TakeKey runs only once AwaitKey has reported a key.
        while (!machine::AwaitKey()) {
        }
        key = machine::TakeKey();
    } while (IsGlyphKeyWord(key));
    return key;
}

void EditField(const std::string& prompt, int row, int col, int maxLength, uint8_t promptAttr,
               uint8_t textAttr, uint8_t controlAttr, bool& cancelled, std::string& text) {
    PromptDialog named(prompt);
    Field f;
    f.maxLength = std::clamp(maxLength, 1, 255);
    f.visible = inputSettings.visibleWidth != 0 && inputSettings.visibleWidth < f.maxLength
                    ? inputSettings.visibleWidth
                    : f.maxLength;
    // The cursor and break checking saved here are put back after the loop, so the loop must be
    // left by break, not by return.
    CursorState savedCursor = GetCursor();
    bool breakChecking = SetBreakChecking(false);
    cancelled = false;

    WriteAt(prompt, row, col, promptAttr);
    int fieldCol = col + Length(prompt);
    const std::string initial = text;
    OpenAtStart(f, initial);
    bool firstKey = true;
    f.insert = inputSettings.insertByDefault;
    ShowModeCursor(f.insert);

    for (;;) {
        if (f.p > f.maxLength + 1) f.p = f.maxLength + 1;
        Scroll(f);
        ShowField(f, row, fieldCol, textAttr, controlAttr);
        GotoCursor(row, fieldCol + f.p - 1 - f.s);

        uint16_t key = ReadFieldKey();
        // The classifier may read a further key itself, but key still holds the first one. Apply
        // uses its character only for kActEnterChar.
        EditAction action = classifier(key);
        if (action == kActLiteral) {
            // With equal attributes a control character would look like an ordinary letter, so the
            // literal key does nothing. ReadLongNumber passes textAttr twice and so turns it off.
            if (controlAttr == textAttr) {
                action = kActNone;
            } else {
                CursorBlock();
                key = ReadFieldKey();
                action = kActEnterChar;
                ShowModeCursor(f.insert);
            }
        }
        // Only the very first key can replace the old text. If it is a cursor key instead, the
        // text stays and later characters are added to it.
        if (firstKey) {
            firstKey = false;
            if (inputSettings.clearOnFirstChar && action == kActEnterChar) {
                f.b.clear();
                f.p = 1;
            }
        }
        if (action == kActAccept) break;
        if (action == kActCancel) {
            OpenAtStart(f, initial);
            cancelled = true;
            break;
        }
        Apply(f, action, CharOf(key), initial);
    }

    // Needed for cancel, which has just put the initial text back into the field but not on the
    // screen.
    Scroll(f);
    ShowField(f, row, fieldCol, textAttr, controlAttr);
    // Cancelled text passes through here too, so the caller gets it cut to maxLength and, with
    // trimResult set, without its outer spaces.
    text = inputSettings.trimResult ? Trim(f.b) : f.b;
    SetBreakChecking(breakChecking);
    SetCursor(savedCursor);
}

// "$FF" gives 255 and "-$10" gives -16. Leading spaces are skipped, but a trailing space fails as
// a non-digit, and so does a sign or "$" with nothing after it.
std::optional<int32_t> ParseNumber(const std::string& text) {
    constexpr int64_t kLimit = int64_t{1} << 31;  // magnitude of the most negative value
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checking after each digit keeps magnitude at 2^31 or below, so the next multiplication
        // cannot overflow 64 bits however long the text is.
        if (magnitude > kLimit) return std::nullopt;
    }
    int64_t value = negative ? -magnitude : magnitude;
    // The magnitude 2147483648 passes the loop for the sake of the negative case: -2147483648 is
    // accepted, while the same digits without the sign are refused here.
    if (value >= kLimit) return std::nullopt;
    return static_cast<int32_t>(value);
}

void ReadLongNumber(const std::string& prompt, int row, int col, int maxLength, uint8_t promptAttr,
                    uint8_t textAttr, int32_t minimum, int32_t maximum, bool& cancelled,
                    int32_t& value) {
    std::string text = DecimalText(value);
    bool trimResult = inputSettings.trimResult;
    // ParseNumber refuses trailing spaces, so trimming is forced on. Both exits below restore the
    // caller's setting, and a new exit would have to do the same.
    inputSettings.trimResult = true;
    bool rangeChecked = minimum != 0 || maximum != 0;
    for (;;) {
        EditField(prompt, row, col, maxLength, promptAttr, textAttr, textAttr, cancelled, text);
        if (cancelled) {
            // The value is unchanged, but the field may still show rejected or half-typed text, so
            // the old number is drawn over it, padded to the field's full width.
            WriteAt(PadRight(DecimalText(value), maxLength), row, col + Length(prompt), textAttr);
            inputSettings.trimResult = trimResult;
            return;
        }
        std::optional<int32_t> number = ParseNumber(text);
        bool valid = number && (!rangeChecked || (*number >= minimum && *number <= maximum));
        if (valid) {
            value = *number;
            inputSettings.trimResult = trimResult;
            return;
        }
        // Counts the prompt, the field and the cursor column after it. The message has 32
        // characters, so it fits from width 33 on, and the padding covers the whole old line. The
        // next EditField redraws the prompt and offers the rejected text again.
        int width = maxLength + Length(prompt) + 1;
        if (width >= kMessageWidth) {
            WriteAt(PadRight(kInvalidNumber, width), row, col, textAttr);
            ReadKeyWord();
        } else {
            console::Write(kBell);
        }
    }
}

void ReadWordNumber(const std::string& prompt, int row, int col, int maxLength, uint8_t promptAttr,
                    uint8_t textAttr, uint16_t minimum, uint16_t maximum, bool& cancelled,
                    uint16_t& value) {
    // Bounds 0 and 0 would switch off the check in ReadLongNumber, so they are replaced by 0 and
    // 65535. Entering -1 or 70000 is therefore refused, and the narrowing below loses nothing.
    int32_t wideMaximum = minimum == 0 && maximum == 0 ? kWordMaximum : maximum;
    int32_t wide = value;
    ReadLongNumber(prompt, row, col, maxLength, promptAttr, textAttr, minimum, wideMaximum,
                   cancelled, wide);
    value = static_cast<uint16_t>(wide & 0xFFFF);
}

CharSet Chars(const std::string& members) {
    CharSet set;
    // The unsigned type matters: a character from 0x80 up could otherwise turn into a negative
    // value and a huge bit index.
    for (unsigned char c : members) set.set(c);
    return set;
}

// Letters are upper-cased before the test, so allowed must hold capitals; a lower-case member can
// never match. There is no way out by Esc unless the set contains it.
uint8_t ChooseKey(const std::string& prompt, int row, int col, uint8_t attr,
                  const CharSet& allowed) {
    PromptDialog named(prompt);
    CursorState savedCursor = GetCursor();
    bool breakChecking = SetBreakChecking(false);
    int answerCol = col + Length(prompt);
    // The added space clears the answer cell of an earlier echo.
    WriteAt(prompt + " ", row, col, attr);
    if (inputSettings.hideChoiceCursor) {
        CursorHide();
    } else {
        CursorNormal();
        GotoCursor(row, answerCol);
    }
    uint8_t key;
    do {
        uint16_t word = ReadKeyWord();
        if (CharOf(word) == 0) {
            key = ScanOf(word) & 0x80;
        } else {
            key = UpperCase(CharOf(word));
            if (inputSettings.echoChoice && allowed.test(key))
                WriteAt(std::string(1, static_cast<char>(key)), row, answerCol, attr);
        }
    } while (!allowed.test(key));
    SetBreakChecking(breakChecking);
    SetCursor(savedCursor);
    return key;
}

bool AskYesNo(const std::string& prompt, int row, int col, uint8_t attr, char defaultAnswer) {
    PromptDialog named(prompt);
    bool echoChoice = inputSettings.echoChoice;
    // ChooseKey would echo the raw key, which for Enter is a carriage return. Echo is therefore
    // held back until the answer is known and is written below.
    inputSettings.echoChoice = false;
    uint8_t standing = UpperCase(static_cast<uint8_t>(defaultAnswer));
    std::string shown = prompt;
    uint8_t answer;
    // With any other default no brackets appear and Enter is not accepted. For "Quit?" with 'n'
    // the line reads "Quit? [n] ", and Enter counts as N, giving false.
    if (standing == 'Y' || standing == 'N') {
        shown += std::string(" [") + defaultAnswer + "] ";
        answer = ChooseKey(shown, row, col, attr, Chars("\rNY"));
        if (answer == kEnterChar) answer = standing;
    } else {
        answer = ChooseKey(shown, row, col, attr, Chars("NY"));
    }
    inputSettings.echoChoice = echoChoice;
    // The column comes from shown, not prompt, so the answer lands after the bracketed default.
    if (echoChoice)
        WriteAt(std::string(1, static_cast<char>(answer)), row, col + Length(shown), attr);
    return answer == 'Y';
}

void InitPrompt() {
    // A fresh InputSettings brings back the defaults of its members, dropping any change made
    // since.
    inputSettings = InputSettings{};
    classifier = ClassifyEditKey;
}

}  // namespace ui
