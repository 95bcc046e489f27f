// The prompt line in process: the field editor as a table of key sequences, the number rule,
// the number readers with their error reports, single-key choices and yes/no questions.
#include "ui/prompt.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace ui {
namespace {

using testing_support::FreshMachine;
using testing_support::ListFrontEnd;

// Key words as the BIOS gives them.
constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kBackspace = 0x0E08, kBreak = 0x0000;
// The low byte of these words is zero, the BIOS sign of a key without a character, so the scan
// code in the high byte tells them apart.
constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00, kLeft = 0x4B00, kRight = 0x4D00;
constexpr uint16_t kIns = 0x5200, kDel = 0x5300, kCtrlLeft = 0x7300, kCtrlRight = 0x7400;
constexpr uint16_t kCtrlEnd = 0x7500, kCtrlHome = 0x7700, kUp = 0x4800;
// The letter must be a capital: Ctrl('A') is 1 and Ctrl('P') is 16, while a small 'a' would give
// 33, an exclamation mark.
constexpr uint16_t Ctrl(char letter) {
    return static_cast<uint16_t>(letter - 'A' + 1);  // scan codes do not matter here
}

constexpr int kRow = 25;
// The control attribute must differ from the text attribute, or literal entry with Ctrl-P is
// switched off. It may equal the prompt's.
constexpr uint8_t kPromptAttr = 0x1E, kTextAttr = 0x1F, kControlAttr = 0x1E;
const std::string kPrompt = "Name: ";
// The prompt starts in column 1 and is six characters long, so the field starts in column 7. A
// change to kPrompt must be followed here.
constexpr int kFieldCol = 1 + 6;

// A front end that also keeps row 25 as it was at every look, and counts bells.
struct WatchingFrontEnd : ListFrontEnd {
    std::vector<std::string> rowsSeen;
    std::vector<CursorState> cursorsSeen;
    int bells = 0;
    // The screen is recorded before the base class is called, so each entry shows the state before
    // the next key arrives.
    void LookAtEmptyQueue() override {
        cursorsSeen.push_back(GetCursor());
        std::string row;
        ReadCharsAt(80, kRow, 1, row);
        rowsSeen.push_back(row);
        ListFrontEnd::LookAtEmptyQueue();
    }
    void Bell() override { ++bells; }
};

// The front end is static because the machine keeps a pointer to it after this returns. Each call
// resets it, so a reference from an earlier call sees the new lists and counts.
WatchingFrontEnd& FreshWatchedMachine(std::initializer_list<uint16_t> keys) {
    static WatchingFrontEnd frontEnd;
    FreshMachine();
    frontEnd = WatchingFrontEnd{};
    frontEnd.keys.assign(keys.begin(), keys.end());
    // FreshMachine hands out a front end of its own, so the watching one is put in place after
    // that call.
    machine::m.frontEnd = &frontEnd;
    return frontEnd;
}

// The classifier as installed, watched: the cursor column when the edit ends, and whether
// break checking was off meanwhile.
int cursorColAtEnd = 0;
// It starts as true, so a false seen later must have come from the classifier running during an
// edit.
bool breakCheckingSeen = true;
// The action is passed on unchanged, so watching does not alter the edit. The BIOS column counts
// from 0 in the low byte: 6 there is stored as column 7.
EditAction WatchingClassifier(uint16_t keyWord) {
    EditAction action = ClassifyEditKey(keyWord);
    breakCheckingSeen = machine::m.breakChecking;
    if (action == kActAccept || action == kActCancel)
        cursorColAtEnd = (machine::m.biosCursorPos & 0xFF) + 1;
    return action;
}

// One row drives one whole edit. The result is a std::string because one case expects a NUL
// character inside it.
struct FieldCase {
    const char* what;
    const char* initial;
    int maxLength;
    std::vector<uint16_t> keys;
    std::string result;
    int cursor;  // p when the last key is read: 1 is the first character
    bool cancelled;
};

// The words carry a character and no scan code. The cast to an unsigned byte keeps characters
// above 0x7F from filling the high byte through sign extension.
std::vector<uint16_t> Text(const char* chars) {
    std::vector<uint16_t> keys;
    for (const char* c = chars; *c; ++c) keys.push_back(static_cast<uint8_t>(*c));
    return keys;
}

// Joining lists lets a case mix special keys with typed text in the order they are pressed.
std::vector<uint16_t> Keys(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// Editing starts in insert mode with the cursor after the text. For "HELLO", Left moves from
// position 6 to 5, X goes in before the O, and the cursor ends at 6 in "HELLXO". The cursor is
// taken before trimming: seven typed characters leave it at 8 although the result is just "A B".
const FieldCase kFieldCases[] = {
    {"accept keeps the text, cursor after it", "HELLO", 8, {kEnter}, "HELLO", 6, false},
    {"a character first replaces the text", "HELLO", 8, Keys({Text("X"), {kEnter}}), "X", 2, false},
    {"a cursor key first keeps it", "HELLO", 8, Keys({{kLeft}, Text("X"), {kEnter}}), "HELLXO", 6,
     false},
    {"initial text cut to the field", "ABCDEFGH", 5, {kEnter}, "ABCDE", 6, false},
    {"insert: a full field ignores characters", "ABCDE", 5, Keys({{kHome}, Text("XY"), {kEnter}}),
     "ABCDE", 1, false},
    {"overwrite replaces at the cursor", "ABCDE", 5, Keys({{kIns, kHome}, Text("XY"), {kEnter}}),
     "XYCDE", 3, false},
    {"overwrite extends a short text", "AB", 5, Keys({{kIns, kEnd}, Text("CD"), {kEnter}}), "ABCD",
     5, false},
    {"overwrite after the last position ignores", "ABCDE", 5,
     Keys({{kIns, kEnd}, Text("X"), {kEnter}}), "ABCDE", 6, false},
    {"Ctrl-P enters a control character", "", 5, {Ctrl('P'), Ctrl('A'), kEnter}, "\x01", 2, false},
    {"Ctrl-P enters an extended key as 0",
     "AB",
     5,
     {kEnd, Ctrl('P'), kUp, kEnter},
     std::string("AB\0", 3),
     4,
     false},
    {"Ctrl-Q S: cursor to start", "HELLO", 10, Keys({{Ctrl('Q'), 'S'}, Text("X"), {kEnter}}),
     "XHELLO", 2, false},
    {"Ctrl-Q Ctrl-S: cursor to start", "HELLO", 10,
     Keys({{Ctrl('Q'), Ctrl('S')}, Text("X"), {kEnter}}), "XHELLO", 2, false},
    {"Ctrl-Q d: cursor to end", "HELLO", 10, Keys({{kHome, Ctrl('Q'), 'd'}, Text("!"), {kEnter}}),
     "HELLO!", 7, false},
    {"Ctrl-Q Y: delete to end",
     "HELLO",
     10,
     {kHome, kRight, kRight, Ctrl('Q'), 'Y', kEnter},
     "HE",
     3,
     false},
    {"Ctrl-Q L: restore",
     "HELLO",
     10,
     {kBackspace, kBackspace, Ctrl('Q'), 'L', kEnter},
     "HELLO",
     6,
     false},
    {"Ctrl-Q and an unlisted key do nothing", "HELLO", 10,
     Keys({{Ctrl('Q'), 'Z'}, Text("X"), {kEnter}}), "HELLOX", 7, false},
    {"Esc gives back the initial text, trimmed", "  ab  ", 10, Keys({Text("xyz"), {kEsc}}), "ab", 4,
     true},
    {"Ctrl-Break cancels", "abc", 10, Keys({Text("xyz"), {kBreak}}), "abc", 4, true},
    {"result trimmed", "", 10, Keys({Text("  A B  "), {kEnter}}), "A B", 8, false},
    {"Ctrl-R restores", "abc", 10, Keys({{kLeft}, Text("12"), {Ctrl('R'), kEnter}}), "abc", 4,
     false},
    {"Home and End", "abc", 10, Keys({{kHome}, Text("1"), {kEnd}, Text("2"), {kEnter}}), "1abc2", 6,
     false},
    {"Ctrl-S and Ctrl-D move",
     "abc",
     10,
     {Ctrl('S'), Ctrl('S'), Ctrl('D'), kEnter},
     "abc",
     3,
     false},
    {"Left stops at the start, Right at the end",
     "ab",
     10,
     {kLeft, kLeft, kLeft, kRight, kRight, kRight, kEnter},
     "ab",
     3,
     false},
    {"word left lands on the word start",
     "ONE TWO THREE",
     20,
     {kCtrlLeft, kEnter},
     "ONE TWO THREE",
     9,
     false},
    {"word left twice, Ctrl-A once more",
     "ONE TWO THREE",
     20,
     {kCtrlLeft, kCtrlLeft, Ctrl('A'), Ctrl('A'), kEnter},
     "ONE TWO THREE",
     1,
     false},
    {"word left from a word's middle",
     "ONE TWO",
     20,
     {kLeft, kLeft, kCtrlLeft, kEnter},
     "ONE TWO",
     5,
     false},
    {"word right to the next word",
     "ONE TWO THREE",
     20,
     {kHome, kCtrlRight, kEnter},
     "ONE TWO THREE",
     5,
     false},
    {"word right to the end",
     "ONE TWO",
     20,
     {kHome, Ctrl('F'), Ctrl('F'), Ctrl('F'), kEnter},
     "ONE TWO",
     8,
     false},
    {"backspace", "abc", 10, {kBackspace, kEnter}, "ab", 3, false},
    {"backspace at the start does nothing",
     "abc",
     10,
     {kHome, kBackspace, kEnter},
     "abc",
     1,
     false},
    {"DEL character deletes left", "abc", 10, {0x7F, kEnter}, "ab", 3, false},
    {"Del and Ctrl-G delete at the cursor",
     "abcd",
     10,
     {kHome, kDel, Ctrl('G'), kEnter},
     "cd",
     1,
     false},
    {"Del at the end does nothing", "abc", 10, {kDel, kEnter}, "abc", 4, false},
    {"Ctrl-End deletes to the end",
     "abcdef",
     10,
     {kHome, kRight, kRight, kCtrlEnd, kEnter},
     "ab",
     3,
     false},
    {"Ctrl-Home deletes to the start",
     "abcdef",
     10,
     {kLeft, kLeft, kCtrlHome, kEnter},
     "ef",
     1,
     false},
    {"Ctrl-Y clears", "abc", 10, Keys({{Ctrl('Y')}, Text("x"), {kEnter}}), "x", 2, false},
    {"Ctrl-X clears", "abc", 10, {Ctrl('X'), kEnter}, "", 1, false},
    {"Ctrl-T deletes the rest of the word and its spaces",
     "ONE TWO THREE",
     20,
     {kHome, kRight, Ctrl('T'), kEnter},
     "OTWO THREE",
     2,
     false},
    {"Ctrl-T on spaces deletes the spaces",
     "ONE   TWO",
     20,
     {kHome, kRight, kRight, kRight, Ctrl('T'), kEnter},
     "ONETWO",
     4,
     false},
    {"unlisted control keys do nothing",
     "abc",
     10,
     {Ctrl('B'), Ctrl('E'), kEnter},
     "abc",
     4,
     false},
    {"insert in the middle", "abc", 10, Keys({{kLeft}, Text("XY"), {kEnter}}), "abXYc", 5, false},
};

TEST(EditField, KeySequences) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.what);
        // A new machine for each case keeps the insert mode and the screen of one edit out of the
        // next.
        FreshMachine().keys.assign(c.keys.begin(), c.keys.end());
        classifier = WatchingClassifier;
        std::string text = c.initial;
        // The flag starts as the opposite of the expected answer, so the case fails if EditField
        // leaves it unset.
        bool cancelled = !c.cancelled;
        EditField(kPrompt, kRow, 1, c.maxLength, kPromptAttr, kTextAttr, kControlAttr, cancelled,
                  text);
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(cancelled, c.cancelled);
        // Both numbers count from 1, hence the minus one: position 6 in a field at column 7 is
        // column 12.
        EXPECT_EQ(cursorColAtEnd, kFieldCol + c.cursor - 1);
    }
}

TEST(EditField, ShowsPromptFieldAndControlCharacters) {
    // The last look comes after the end of the key list: the screen as the edit left it.
    WatchingFrontEnd& frontEnd = FreshWatchedMachine({Ctrl('P'), Ctrl('A'), 'b'});
    std::string text = "old";
    bool cancelled = false;
    EditField(kPrompt, kRow, 1, 4, kPromptAttr, kTextAttr, kControlAttr, cancelled, text);
    EXPECT_TRUE(cancelled);  // the list ran out: Esc
    // Without this check, back() on an empty list would be undefined.
    ASSERT_FALSE(frontEnd.rowsSeen.empty());
    // The character 0x01 is shown as the letter A, and the rest of the four-column field is blank.
    EXPECT_EQ(frontEnd.rowsSeen.back().substr(0, 10), "Name: Ab  ");
    // A row takes 160 bytes, a character and an attribute for each column, so this is the
    // attribute of column 1 on row 25.
    EXPECT_EQ(machine::WorkingScreen()[(kRow - 1) * 160 + 1], kPromptAttr);
    // After the cancel the field shows the initial text again.
    std::string shown;
    ReadCharsAt(4, kRow, kFieldCol, shown);
    EXPECT_EQ(shown, "old ");
    // A cancelled edit gives back the initial text, not the two characters typed over it.
    EXPECT_EQ(text, "old");
}

TEST(EditField, ControlCharacterAttributeWhileEditing) {
    FreshMachine().keys = {Ctrl('P'), Ctrl('A'), 'b'};
    // The checks sit in the classifier because it runs when a key has been read but not yet acted
    // on, which shows the field in the middle of the edit.
    classifier = [](uint16_t keyWord) -> EditAction {
        // On the third key the field holds 0x01 and 'b' is about to be typed.
        if (keyWord == 'b') {
            // Row 25 starts at byte 3840 and column 7 lies 12 bytes further, so the first field
            // cell is at 3852.
            const uint8_t* cell = machine::WorkingScreen() + (kRow - 1) * 160 + (kFieldCol - 1) * 2;
            EXPECT_EQ(cell[0], 'A');
            EXPECT_EQ(cell[1], kControlAttr);
            EXPECT_EQ(cell[2], ' ');
            EXPECT_EQ(cell[3], kTextAttr);
        }
        // The real classification is still returned, so the edit carries on as usual.
        return ClassifyEditKey(keyWord);
    };
    std::string text;
    bool cancelled = false;
    EditField(kPrompt, kRow, 1, 4, kPromptAttr, kTextAttr, kControlAttr, cancelled, text);
}

TEST(EditField, CursorShapesTellTheModes) {
    WatchingFrontEnd& frontEnd =
        FreshWatchedMachine({'a', kIns, 'b', Ctrl('P'), Ctrl('B'), kIns, kEnter});
    std::string text;
    bool cancelled = false;
    EditField(kPrompt, kRow, 1, 8, kPromptAttr, kTextAttr, kControlAttr, cancelled, text);
    // Overwrite mode at the end of the text still appends, so the 'b' and the literal 0x02 both
    // follow the 'a'.
    EXPECT_EQ(text, "ab\x02");
    // One look before each key: insert, insert, overwrite, overwrite, block for the literal,
    // overwrite, insert.
    const uint16_t shapes[] = {0x0507, 0x0507, 0x0607, 0x0607, 0x0007, 0x0607, 0x0507};
    // The list must be long enough before it is indexed; further looks after these seven would be
    // allowed.
    ASSERT_GE(frontEnd.cursorsSeen.size(), std::size(shapes));
    for (size_t i = 0; i < std::size(shapes); ++i)
        EXPECT_EQ(frontEnd.cursorsSeen[i].shape, shapes[i]) << i;
    // The row is in the high byte and the column in the low byte, both from 0, so the first look
    // is at 0x1806 and the one after the 'a' at 0x1807.
    EXPECT_EQ(frontEnd.cursorsSeen[0].position, (kRow - 1) << 8 | (kFieldCol - 1));
    EXPECT_EQ(frontEnd.cursorsSeen[1].position, (kRow - 1) << 8 | kFieldCol);
}

TEST(EditField, LiteralEntryIsOffWhenTheAttributesAreEqual) {
    FreshMachine().keys = {Ctrl('P'), Ctrl('A'), kEnter};
    classifier = WatchingClassifier;
    std::string text = "xy";
    bool cancelled = false;
    // The text attribute is passed a second time in place of the control attribute, which is the
    // condition under test.
    EditField(kPrompt, kRow, 1, 4, kPromptAttr, kTextAttr, kTextAttr, cancelled, text);
    // Ctrl-P does nothing; the Ctrl-A after it is word left.
    EXPECT_EQ(text, "xy");
    // Word left from the end of "xy" lands on the start of the field; had the Ctrl-A been taken
    // literally, the cursor would be further right.
    EXPECT_EQ(cursorColAtEnd, kFieldCol);
}

TEST(EditField, BreakCheckingOffAndCursorRestored) {
    FreshMachine().keys = {'a', kEnter};
    classifier = WatchingClassifier;
    GotoCursor(3, 7);
    // The cursor is hidden first so that its shape is tested too: an edit that put back a normal
    // visible cursor would fail.
    CursorHide();
    CursorState before = GetCursor();
    // The flag is set again here because earlier tests that use the watching classifier may have
    // left it false.
    breakCheckingSeen = true;
    std::string text;
    bool cancelled = false;
    EditField(kPrompt, kRow, 1, 4, kPromptAttr, kTextAttr, kControlAttr, cancelled, text);
    EXPECT_FALSE(breakCheckingSeen);
    EXPECT_TRUE(machine::m.breakChecking);
    EXPECT_EQ(GetCursor().position, before.position);
    EXPECT_EQ(GetCursor().shape, before.shape);
}

// Ctrl-Break pressed while the prompt waits: the first look brings the break.
struct BreakingFrontEnd : ListFrontEnd {
    // The first look queues a break and supplies no key; later looks fall back to the key list,
    // which is empty in the test below.
    void LookAtEmptyQueue() override {
        if (looks++ == 0)
            machine::QueueBreak();
        else
            ListFrontEnd::LookAtEmptyQueue();
    }
};

TEST(EditField, CtrlBreakAtThePromptCancelsAndIsNotRecorded) {
    FreshMachine();
    BreakingFrontEnd frontEnd;
    machine::m.frontEnd = &frontEnd;
    std::string text = "keep";
    bool cancelled = false;
    EditField(kPrompt, kRow, 1, 4, kPromptAttr, kTextAttr, kControlAttr, cancelled, text);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(text, "keep");
    // The prompt uses up the break as its own cancel, so nothing is left to stop the program
    // afterwards.
    EXPECT_FALSE(machine::m.breakRecorded);
    EXPECT_TRUE(machine::m.breakChecking);
}

// The value counts for valid texts alone; the refused ones carry a 0 that is not compared.
struct NumberCase {
    const char* text;
    bool valid;
    int32_t value;
};

// Blanks are accepted in front but not behind, and the sign goes before the dollar. A hexadecimal
// number is not wrapped into a negative one, so $80000000 is refused like 2147483648. The least
// value is written as a subtraction because 2147483648 does not fit an int32_t.
const NumberCase kNumberCases[] = {
    {"123", true, 123},
    {"0", true, 0},
    {"   -45", true, -45},
    {"+7", true, 7},
    {"$1F", true, 31},
    {"$1f", true, 31},
    {"-$10", true, -16},
    {"$7FFFFFFF", true, 2147483647},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, -2147483647 - 1},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"$80000000", false, 0},
    {"99999999999999999999", false, 0},
    {"12a", false, 0},
    {"abc", false, 0},
    {"1F", false, 0},
    {"$", false, 0},
    {"-", false, 0},
    {"", false, 0},
    {"    ", false, 0},
    {"1 2", false, 0},
    {"12 ", false, 0},
    {"$G", false, 0},
    {"--1", false, 0},
};

TEST(NumberRule, Table) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.text);
        std::optional<int32_t> number = ParseNumber(c.text);
        // This stops the test on a wrong verdict, so the value below is not read from an empty
        // optional.
        ASSERT_EQ(number.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*number, c.value);
        }
    }
}

// The length matters: together with the field's it decides between the bell and the message in the
// cases below.
const std::string kPrompt20 = "Enter the new value:";  // 20 characters

// The text is followed by the key that ends the edit, Enter unless told otherwise.
std::vector<uint16_t> Typed(const char* chars, uint16_t last = kEnter) {
    std::vector<uint16_t> keys = Text(chars);
    keys.push_back(last);
    return keys;
}

struct LongCase {
    const char* what;
    std::vector<uint16_t> keys;
    // Two zeros mean no bounds, which is how -5000 gets through in the first case.
    int32_t minimum, maximum;
    int fieldLength;
    int32_t expected;
    bool cancelled;
    int bells;
    int messages;  // looks that saw the "Invalid number" message
};

// The message is 33 characters long. A field of 12 makes 20 + 12 + 1 = 33 columns, enough for it,
// while a field of 10 makes 31 and gets the bell. After a bell the refused text is still in the
// field: one Backspace turns "1x" into a valid 1.
const LongCase kLongCases[] = {
    {"any 32-bit number without bounds", Typed("-5000"), 0, 0, 11, -5000, false, 0, 0},
    {"hexadecimal", Typed("$1F"), 0, 0, 5, 31, false, 0, 0},
    {"in range", Typed("10"), 1, 10, 5, 10, false, 0, 0},
    {"out of range, narrow: the bell, then edit again", Keys({Typed("11"), Typed("7")}), 1, 10, 5,
     7, false, 1, 0},
    {"letters, narrow", Keys({Typed("1x"), {kBackspace, kEnter}}), 0, 0, 5, 1, false, 1, 0},
    {"empty, narrow", Keys({{Ctrl('Y'), kEnter}, Typed("3")}), 0, 0, 5, 3, false, 1, 0},
    {"too big for 32 bits, narrow", Keys({Typed("9999999999"), Typed("2")}), 0, 0, 10, 2, false, 1,
     0},
    {"wide: the message and a key", Keys({Typed("x"), {'z'}, Typed("4")}), 0, 0, 12, 4, false, 0,
     1},
    {"cancelled: the value stays", Typed("99", kEsc), 0, 0, 5, 42, true, 0, 0},
};

TEST(ReadLongNumber, Cases) {
    for (const LongCase& c : kLongCases) {
        SCOPED_TRACE(c.what);
        WatchingFrontEnd& frontEnd = FreshWatchedMachine({});
        frontEnd.keys.assign(c.keys.begin(), c.keys.end());
        // The cancelled case expects this 42 back, and no other case does, so an untouched value
        // is noticed.
        int32_t value = 42;
        bool cancelled = !c.cancelled;
        inputSettings.trimResult = false;  // forced on for the call, put back after it
        ReadLongNumber(kPrompt20, kRow, 1, c.fieldLength, kPromptAttr, kTextAttr, c.minimum,
                       c.maximum, cancelled, value);
        EXPECT_FALSE(inputSettings.trimResult);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(frontEnd.bells, c.bells);
        // The message is counted from the recorded rows, since it is gone again by the time the
        // call returns.
        int messages = 0;
        for (const std::string& row : frontEnd.rowsSeen)
            if (row.starts_with("Invalid number. Press any key... ")) ++messages;
        EXPECT_EQ(messages, c.messages);
        // Leftover keys would mean that an entry was accepted too early or that the message did
        // not wait for its key.
        EXPECT_TRUE(frontEnd.keys.empty()) << "keys left over";
    }
}

TEST(ReadLongNumber, MessagePaddedToTheWholeLine) {
    // Prompt 20 + field 12 + 1 = 33 columns: the message covers them all, padded.
    WatchingFrontEnd& frontEnd = FreshWatchedMachine({'x', kEnter, 'k', kEsc});
    // The row is filled with marks first, so the columns the prompt writes to can be told from
    // those it leaves.
    WriteAt(std::string(40, '#'), kRow, 1, 0x07);
    int32_t value = 5;
    bool cancelled = false;
    ReadLongNumber(kPrompt20, kRow, 1, 12, kPromptAttr, kTextAttr, 0, 0, cancelled, value);
    bool seen = false;
    for (const std::string& row : frontEnd.rowsSeen)
        if (row.starts_with("Invalid number. Press any key... ")) {
            seen = true;
            // The message ends in column 33 and the mark in column 34 is still there, so the
            // padding stops where the field does.
            EXPECT_EQ(row.substr(0, 34), "Invalid number. Press any key... #");
        }
    EXPECT_TRUE(seen);
    // Cancelled: the unchanged value stands in the field, padded to its length.
    std::string shown;
    // The 14 columns from 21 on take in the field up to 32, the one after it and the first mark.
    ReadCharsAt(14, kRow, 21, shown);
    EXPECT_EQ(shown, "5            #");  // column 33 still holds the message's padding
    EXPECT_TRUE(cancelled);
}

TEST(ReadWordNumber, BoundsAndLowBits) {
    // The bounds and the result are 16 bits wide, while the keys may spell numbers that do not fit
    // them.
    struct WordCase {
        std::vector<uint16_t> keys;
        uint16_t minimum, maximum;
        uint16_t expected;
        int bells;
    };
    // Without bounds the limits are those of the type: 65536 and -1 are each refused with a bell
    // and not cut to 16 bits, and then $1F gives 31. With bounds 10 to 255, 300 is refused and 200
    // accepted.
    const WordCase cases[] = {
        {Typed("65535"), 0, 0, 65535, 0},
        {Keys({Typed("65536"), Typed("-1"), Typed("$1F")}), 0, 0, 31, 2},
        {Keys({Typed("300"), Typed("200")}), 10, 255, 200, 1},
    };
    for (const WordCase& c : cases) {
        WatchingFrontEnd& frontEnd = FreshWatchedMachine({});
        frontEnd.keys.assign(c.keys.begin(), c.keys.end());
        uint16_t value = 7;
        // It starts as true, so the call itself has to clear it.
        bool cancelled = true;
        ReadWordNumber("Value:", kRow, 1, 6, kPromptAttr, kTextAttr, c.minimum, c.maximum,
                       cancelled, value);
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(frontEnd.bells, c.bells);
    }
}

TEST(ChooseKey, UpperCasesAndAnswersExtendedKeysWithZero) {
    // Left answers as 0, which is not among the choices, and the x becomes an X that is not there
    // either. The b is the first key to match.
    FreshMachine().keys = {kLeft, 'x', 'b'};
    EXPECT_EQ(ChooseKey("Pick", kRow, 1, 0x1E, Chars("AB")), 'B');
    FreshMachine().keys = {'q', kLeft};
    // The length is given because the literal would otherwise end at its NUL. With 0 among the
    // choices, Left is an answer of its own.
    EXPECT_EQ(ChooseKey("Pick", kRow, 1, 0x1E, Chars(std::string("A\0", 2))), 0);
    std::string shown;
    ReadCharsAt(6, kRow, 1, shown);
    // Neither the ignored q nor the answer leaves a trace after the prompt.
    EXPECT_EQ(shown, "Pick  ");
}

TEST(ChooseKey, CursorAfterThePromptWhileWaiting) {
    WatchingFrontEnd& frontEnd = FreshWatchedMachine({'y'});
    CursorHide();
    CursorState before = GetCursor();
    EXPECT_EQ(ChooseKey("Sure?", kRow, 3, 0x1E, Chars("Y")), 'Y');
    ASSERT_FALSE(frontEnd.cursorsSeen.empty());
    // Five characters from column 3 end in column 7, so the cursor waits in column 8, which is 7
    // when counted from 0.
    EXPECT_EQ(frontEnd.cursorsSeen[0].position, (kRow - 1) << 8 | (3 + 5 - 1));
    // The cursor was hidden before the call, so it has to be made visible for the wait and hidden
    // again after it.
    EXPECT_EQ(frontEnd.cursorsSeen[0].shape, 0x0607);
    EXPECT_EQ(GetCursor().position, before.position);
    EXPECT_EQ(GetCursor().shape, before.shape);
    EXPECT_TRUE(machine::m.breakChecking);
}

TEST(AskYesNo, DefaultsAndEnter) {
    struct YesNoCase {
        char defaultAnswer;
        std::vector<uint16_t> keys;
        bool result;
        // This is the expected row, and its length also sets how many columns are read back.
        const char* shown;
    };
    // The default is shown in the case it was given in, though 'n' and 'N' both mean no. Other
    // letters and Esc are passed over, and a typed y wins over a default of N without changing
    // what is shown.
    const YesNoCase cases[] = {
        {'N', {kEnter}, false, "Quit ? [N]  "},
        {'n', {kEnter}, false, "Quit ? [n]  "},
        {'Y', {kEnter}, true, "Quit ? [Y]  "},
        {'N', {'y'}, true, "Quit ? [N]  "},
        {'N', {'x', kEsc, 'n'}, false, "Quit ? [N]  "},
        {'x', {kEnter, 'Y'}, true, "Quit ?  "},  // Enter is ignored without a Y or N default
    };
    for (const YesNoCase& c : cases) {
        SCOPED_TRACE(c.shown);
        WatchingFrontEnd& frontEnd = FreshWatchedMachine({});
        frontEnd.keys.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(AskYesNo("Quit ?", kRow, 1, 0x1E, c.defaultAnswer), c.result);
        // Keys left here would show that one of the ignored keys had been taken as an answer.
        EXPECT_TRUE(frontEnd.keys.empty());
        std::string shown;
        ReadCharsAt(static_cast<int>(std::string(c.shown).size()), kRow, 1, shown);
        EXPECT_EQ(shown, c.shown);
        // The setting must be off again after the question, or later prompts would echo their
        // keys.
        EXPECT_FALSE(inputSettings.echoChoice);
    }
}

// The field editor end to end, through the F3 prompt: three characters, starting with "32".
TEST(PromptScripts, FieldEditingThroughTheSpacebarPrompt) {
    // The keys are written as script text and the result is read from the program's final state,
    // so this covers the prompt together with the code that stores its number.
    struct ScriptCase {
        const char* keys;
        long spacebar;
    };
    // Numbers above 255 are stored by their low byte: 352 becomes 96, 329 becomes 73 and 325
    // becomes 69. In the cases that cancel or give no number the old 32 stays.
    const ScriptCase cases[] = {
        {"\"7\" Enter", 7},                        // the first character replaces the "32"
        {"Left \"5\" Enter", 352 & 0xFF},          // a cursor key first keeps it: "352"
        {"\"1234\" Enter", 123},                   // insert mode: the full field ignores the 4
        {"Ins Home \"9\" Enter", 92},              // overwrite
        {"Ins \"9\" \"8\" Enter", 329 & 0xFF},     // overwrite extends to the length, then stops
        {"Ctrl-Q \"z\" \"5\" Enter", 325 & 0xFF},  // an unlisted pair does nothing
        {"Ctrl-Q \"s\" \"1\" Enter", 132},         // Ctrl-Q S: cursor to the start
        {"Backspace Enter", 3},
        {"\" 65 \" Enter", 65},       // trimmed
        {"Ctrl-P Ctrl-A Enter", 32},  // 0x01 is not a number
        {"\"9\" Esc", 32},
        {"\"9\" Ctrl-Break", 32},  // cancels like Esc
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // The closing "x" is typed after the prompt has ended, so it shows in the first cell if
        // the prompt took exactly its own keys.
        auto run = testing_support::RunScript(std::string("F3 ") + c.keys + " \"x\"");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.StateValue("spacebar"), c.spacebar);
        EXPECT_EQ(run.Char(1, 1), 'x');  // the keys after the prompt reach the editor
        // The prompt has to clear its line, leaving row 25 blank from end to end.
        EXPECT_EQ(run.Row(25), std::string(80, ' '));
    }
}

TEST(PromptScripts, LiteralControlCharacterShownInItsAttribute) {
    // The script stops without Enter or Esc, so the final state shows the prompt still open with
    // the character in its field.
    auto run = testing_support::RunScript("F3 Ctrl-P Ctrl-A");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    testing_support::ExpectGolden("prompt_literal", run.text);
    // The prompt text fills columns 1 to 23, which puts the character in column 24.
    EXPECT_EQ(run.Row(25, 1, 26), "  Enter ASCII number : A  ");
    // Column 24 has the control attribute and the empty column after it the text attribute, so the
    // colour tells 0x01 from a typed A.
    EXPECT_EQ(run.Attr(24, 25), 0x1E);
    EXPECT_EQ(run.Attr(25, 25), 0x1F);
}

}  // namespace
}  // namespace ui
