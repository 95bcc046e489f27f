// The file picker dialog. It draws straight into the working screen over whatever the editor
// shows, keeps a copy of the whole screen to put back, and reads keys (and the mouse) through
// its own reader.
#include "ui/picker.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"
#include "platform/geometry.h"
#include "platform/machine.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace ui {

// Shared by every call of PickFile: the view, zoom, order and search bits changed by keys stay as
// they are for the next call.
PickerSettings pickerSettings;
// Asked by CurrentPickerLayout when no picker is waiting for a key; null then means an empty
// layout. A layout it reports as shown needs a nonzero entryWidth, because PickerEntryAt divides
// by it.
PickerLayout (*otherListLayout)() = nullptr;
// HandleKey tries this key after its own, so a code the picker already uses never gets here.
// Letters are in upper case by then, so a lower-case code would not match.
PickerExtraKey pickerExtraKey;

namespace {

using geometry::kColumns;
using geometry::kRows;
constexpr int kTopRow = 5;
constexpr int kHeaderRows = 4;  // from the top row to the separator
constexpr int kListRows = 8;
constexpr int kNameColumns = 5;
// Twelve characters of text and a blank on each side, as DrawEntry writes them.
constexpr int kColumnWidth = 14;
// From the left frame column to the right one. Inside are 53 cells: 51 of text and a blank on each
// side.
constexpr int kDetailWidth = 54;
constexpr int kNameTextWidth = 12;
constexpr int kDetailTextWidth = 51;
constexpr int kDescriptionWidth = 20;
constexpr int kSizeWidth = 8;
constexpr int kWindowWidth = 54;  // the prompt and help boxes run from X to X + 54
constexpr int kWindowFallbackCol = 11;
constexpr int kHelpHeight = 13;
// The cells between the prompt box's frame columns, X + 1 to X + 53.
constexpr int kFieldWidth = 53;
constexpr size_t kMaxEntries = 0xFFFF;  // entries are numbered in 16 bits
// The cell where ReadPickerKey puts the pointer before it waits. Mouse movement is read as
// distance from here, not as a place on the list.
constexpr int kMouseHomeCol = 40, kMouseHomeRow = 13;
constexpr int kMouseCellPixels = 8;
constexpr int kMouseRowSlack = 1, kMouseColSlack = 3;
constexpr int kClickSettleMs = 200;
constexpr int kErrorToneHz = 500, kErrorToneMs = 50;
constexpr uint8_t kMonochromeMode = 7;
constexpr uint8_t kBlink = 0x80;
constexpr const char* kNoFiles = "No files ... ";
constexpr const char* kReadingFiles = "Reading files";
constexpr const char* kSortingFiles = "Sorting files";
constexpr const char* kFilenameTitle = "  Enter filename (or Esc)  ";
constexpr const char* kNoFilesTitle = "  No files  - enter filename  ";
constexpr const char* kAllFiles = "*.*";

// Key codes of the picker's key reader.
namespace key {
using ascii::kBackspace;
using ascii::kEnter;
using ascii::kEsc;
constexpr uint8_t kSpace = 32;
// These are what ExtendedCode returns, the scan code plus 128: Alt-E has scan code 18 and becomes
// 146.
constexpr uint8_t kAltE = 146, kAltT = 148, kAltO = 152, kAltS = 159, kAltD = 160, kAltZ = 172,
                  kAltC = 174, kAltB = 176, kAltN = 177;
constexpr uint8_t kF1 = 187, kHome = 199, kUp = 200, kPgUp = 201, kLeft = 203, kRight = 205,
                  kEnd = 207, kDown = 208, kPgDn = 209, kIns = 210, kDel = 211, kCtrlEnd = 245,
                  kCtrlHome = 247;
}  // namespace key

struct Palette {
    uint8_t frame, key, list, directory, description, selection, flashing, field;
};
constexpr Palette kColourPalette = {0x17, 0x1E, 0x0F, 0x0E, 0x03, 0x30, 0x8F, 0x70};
constexpr Palette kMonochromePalette = {0x0F, 0x0F, 0x0F, 0x07, 0x07, 0x70, 0x8F, 0x70};

// Looked up again for each drawing step, so the colours follow the video mode in force at that
// moment.
const Palette& Colours() {
    return machine::m.videoMode == kMonochromeMode ? kMonochromePalette : kColourPalette;
}

struct BoxChars {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr BoxChars kSingleBox = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr BoxChars kDoubleBox = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

// Indexed by month - 1. The blank after each name is part of the date's fixed width in
// DetailViewText.
constexpr const char* kMonths[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                   "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};

struct AttrLetter {
    uint8_t bit;
    char letter;
};
constexpr AttrLetter kAttrLetters[] = {
    {dos::kReadOnly, 'R'}, {dos::kHidden, 'H'}, {dos::kSystem, 'S'}, {dos::kArchive, 'A'}};

// Indexed by sortKey - 1, so the words must stay in the order of the sort key values. The range
// check in PickFile keeps the index inside the table.
constexpr const char* kSortWords[] = {" DOS", " NAME", " EXT", " SIZE", " TIME"};

struct HelpLine {
    int row;  // below the top of the help window
    const char* key;
    const char* text;
};
constexpr HelpLine kHelpLines[] = {
    {2, "Alt-D", "sort in native DOS order"},
    {3, "Alt-N", "sort alphabetically by file Name"},
    {4, "Alt-E", "sort alphabetically by file Extension"},
    {5, "Alt-S", "sort by file Size"},
    {6, "Alt-T", "sort by date/Time of file"},
    {7, "Alt-O", "sort in ascending or descending Order"},
    {9, "Alt-Z", "toggle long/short box size"},
    {11, "Alt-C", "toggle display of directories"},
    {12, "Alt-B", "backup to parent directory"},
};

// The sort keys that Alt-D, Alt-N, Alt-E, Alt-S and Alt-T choose.
struct SortKeyChoice {
    uint8_t code;
    int sortKey;
};
constexpr SortKeyChoice kSortKeys[] = {{key::kAltD, kSortDos},
                                       {key::kAltN, kSortName},
                                       {key::kAltE, kSortExtension},
                                       {key::kAltS, kSortSize},
                                       {key::kAltT, kSortTime}};

// Extended scan codes that the key reader passes on as scan + 128.
struct ScanRange {
    uint8_t low, high;
};
// The highest scan code here is 127, which gives 255, the most that the reader's one-byte result
// can hold.
constexpr ScanRange kHighScanRanges[] = {{15, 25}, {30, 38}, {44, 50}, {59, 68},
                                         {71, 73}, {75, 75}, {77, 77}, {79, 127}};
constexpr ScanRange kShiftedScanRange = {128, 140};  // passed on as scan + 6

// Returns exactly width characters, cutting or adding blanks at the end. The list relies on this:
// each entry overwrites the whole cell, so nothing of a longer name drawn there earlier is left
// behind.
std::string Fit(const std::string& text, int width) {
    std::string out = text.substr(0, static_cast<size_t>(width));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

// Text already as wide as the field, or wider, comes back whole rather than cut.
std::string RightAligned(const std::string& text, int width) {
    int pad = width - static_cast<int>(text.size());
    return pad > 0 ? std::string(static_cast<size_t>(pad), ' ') + text : text;
}

// Keeps the last two decimal digits: 7 gives "07" and 31 gives "31". The number must not be
// negative.
std::string TwoDigits(int n) {
    return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10);
}

std::string FullEntryName(const FileEntry& entry) {
    return entry.extension.empty() ? entry.name : entry.name + "." + entry.extension;
}

// Zero when the heap is at or over its limit; a plain subtraction would wrap round to a huge size
// there.
size_t FreeHeap() {
    const machine::Machine& m = machine::m;
    return m.heapLimit > m.heapUsed ? m.heapLimit - m.heapUsed : 0;
}

std::string WithSlash(const std::string& dir) {
    return !dir.empty() && dir.back() == '/' ? dir : dir + "/";
}

// An absolute directory ending in "/", with "." and ".." parts worked out.
std::string NormalDirectory(const std::string& dir, const std::string& currentDir) {
    // A relative path is put after the current directory first. "../art" seen from "/home/pics"
    // becomes "/home/pics/../art", and the loop below turns that into "/home/art/".
    std::string full = !dir.empty() && dir[0] == '/' ? dir : WithSlash(currentDir) + dir;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < full.size()) {
        size_t slash = full.find('/', start);
        if (slash == std::string::npos) slash = full.size();
        std::string part = full.substr(start, slash - start);
        if (part == "..") {
            // A ".." at the root has no part to remove and is dropped, so the result can't climb
            // above "/".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out = "/";
    for (const std::string& part : parts) out += part + "/";
    return dos::ResolveName(out);
}

// Expects the closing slash that NormalDirectory adds. The search starts before that slash, so
// "/home/pics/" gives "/home/", and the root "/" comes back unchanged.
std::string ParentDirectory(const std::string& dir) {
    if (dir.size() <= 1) return dir;
    size_t slash = dir.find_last_of('/', dir.size() - 2);
    return slash == std::string::npos ? dir : dir.substr(0, slash + 1);
}

// The title at the start of a data file: a length byte and that many bytes.
std::string ReadTitle(const std::string& path) {
    dos::File file;
    if (!dos::Open(path, file)) return "";
    uint8_t length = 0;
    std::string title;
    if (dos::Read(file, &length, 1) == 1) {
        title.resize(length);
        size_t got = 0;
        // A read may bring fewer bytes than asked for, so it is repeated until the title is
        // complete or the data ends.
        while (got < length) {
            long n = dos::Read(file, title.data() + got, length - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // A title cut short by the end of the data counts as none, and the entry is then shown by
        // its file name.
        if (got < length) title.clear();
    }
    dos::Close(file);
    return title.substr(0, kDescriptionWidth);
}

FileEntry MakeEntry(const std::string& dir, const dos::FindEntry& found, bool descriptionMode,
                    size_t number) {
    FileEntry entry;
    entry.fullName = found.name;
    // The parent entry ".." is kept whole as a name; its dots don't begin an extension. With no
    // dot found, substr takes the full name.
    size_t dot = found.name == ".." ? std::string::npos : dos::ExtensionDot(found.name);
    entry.name = found.name.substr(0, dot);
    if (dot != std::string::npos) entry.extension = found.name.substr(dot + 1);
    entry.size = static_cast<int32_t>(found.size);
    // The date goes in the upper half and the time in the lower, so one comparison weighs the date
    // first. DetailViewText takes the two apart again.
    entry.time = static_cast<uint32_t>(found.date) << 16 | found.time;
    entry.attr = found.attr;
    // The entry's place in the order found, counted from 1, by which the DOS order can be restored
    // after another sort. SearchInto's limit on entries keeps it within 16 bits.
    entry.dosNumber = static_cast<uint16_t>(number);
    // Only names with an extension are opened for a title, which leaves out the ".." entry.
    if (descriptionMode && dot != std::string::npos)
        entry.description = ReadTitle(dir + found.name);
    return entry;
}

// One directory search appended to the list; false when memory ran out.
bool SearchInto(const std::string& dir, const std::string& mask, uint8_t attr, bool directoriesOnly,
                bool descriptionMode, std::vector<FileEntry>& entries) {
    // Asks for room for two entries before searching, so a nearly full heap is reported even if
    // the search would find nothing.
    if (FreeHeap() < 2 * kEntryBytes) return false;
    dos::FindState state;
    dos::FindEntry found;
    for (bool more = dos::FindFirst(dir + mask, attr, state, found); more;
         more = dos::FindNext(state, found)) {
        // The test is for equality: a directory that has another attribute bit set as well is
        // passed over.
        if (directoriesOnly && found.attr != dos::kDirectory) continue;
        if (found.name == "." || (found.name == ".." && dir == "/")) continue;
        // Memory is taken once for each entry added, after the number limit is checked, so a
        // refusal at the limit leaves nothing to give back. ReleaseEntries depends on this match
        // between entries and memory.
        if (entries.size() >= kMaxEntries || !machine::HeapTake(kEntryBytes)) return false;
        entries.push_back(MakeEntry(dir, found, descriptionMode, entries.size() + 1));
    }
    return true;
}

// Drawing.

void WriteRun(int col, int row, int count, uint8_t ch, uint8_t attr) {
    // The check comes before the cast because a negative count would turn into an enormous string
    // length. Note the argument order: these drawing helpers take the column first, WriteAt takes
    // the row first.
    if (count > 0)
        WriteAt(std::string(static_cast<size_t>(count), static_cast<char>(ch)), row, col, attr);
}

// Both corners belong to the area, so equal corners clear one cell.
void ClearArea(int col1, int row1, int col2, int row2, uint8_t attr) {
    for (int row = row1; row <= row2; ++row) WriteRun(col1, row, col2 - col1 + 1, ' ', attr);
}

void DrawBox(int col1, int row1, int col2, int row2, const BoxChars& box, uint8_t attr,
             bool filled) {
    // Without filled only the frame is written and the inside stays, which DrawPickerBox needs
    // because it has already painted two background colours there.
    if (filled) ClearArea(col1, row1, col2, row2, attr);
    WriteRun(col1, row1, 1, box.topLeft, attr);
    WriteRun(col1 + 1, row1, col2 - col1 - 1, box.horizontal, attr);
    WriteRun(col2, row1, 1, box.topRight, attr);
    for (int row = row1 + 1; row < row2; ++row) {
        WriteRun(col1, row, 1, box.vertical, attr);
        WriteRun(col2, row, 1, box.vertical, attr);
    }
    WriteRun(col1, row2, 1, box.bottomLeft, attr);
    WriteRun(col1 + 1, row2, col2 - col1 - 1, box.horizontal, attr);
    WriteRun(col2, row2, 1, box.bottomRight, attr);
}

// Both columns count as room. The 27-character filename title in 56 cells starts (56 - 27) / 2 =
// 14 cells in. Text longer than the room starts at col1 and is not cut.
void WriteCentred(const std::string& text, int col1, int col2, int row, uint8_t attr) {
    int room = col2 - col1 + 1;
    int length = static_cast<int>(text.size());
    WriteAt(text, row, length < room ? col1 + (room - length) / 2 : col1, attr);
}

void Beep() {
    ToneOn(kErrorToneHz);
    WaitMs(kErrorToneMs);
    ToneOff();
}

// The state of one call.
struct Picker {
    std::string openingDir;  // the current directory at opening
    // Listing and choosing join names straight onto this, so each change must keep the closing
    // slash.
    std::string dir;         // ends in "/"
    std::string mask;
    std::vector<FileEntry> entries;  // in sorted order; the ascending setting picks the end
    int dirCount = 0;
    int32_t totalSize = 0;
    // Positions in the list as shown, counted from 1; first to last is the visible window. An
    // empty list has first 1 and last 0, so loops over the window do nothing.
    int current = 1, first = 1, last = 0;
    int cols = kNameColumns, rows = kListRows, normalRows = kListRows;
    // The normal bottom and row count are the unzoomed box, kept so that leaving the zoom needs no
    // new layout.
    int left = 0, right = 0, top = kTopRow, separator = 0, bottom = 0, normalBottom = 0;
    // The whole screen as it was before the picker drew anything. It must stay unchanged until
    // ClosePicker, which also uses its size to give the memory back.
    std::vector<uint8_t> screen;
    CursorState cursor{};
    std::string result;
    int code = kPickCancelled;
    bool done = false;
};

// The picker waiting in its key loop, for CurrentPickerLayout.
const Picker* waitingPicker = nullptr;
// Counts the times the list was shown from the top: a listing read again, sorted or reversed
// puts other entries where the earlier ones were drawn.
int listingsShown = 0;

int Count(const Picker& p) { return static_cast<int>(p.entries.size()); }

// Entry i of the list as shown.
const FileEntry& Shown(const Picker& p, int i) {
    // Descending order reads the same sorted vector from its end: with ten entries, position 1 is
    // element 9. The position must lie between 1 and Count.
    return p.entries[pickerSettings.ascending ? i - 1 : Count(p) - i];
}

int PageSize(const Picker& p) { return p.cols * p.rows; }

// The window ends at a full page or at the last entry. With pages of 40 and 60 entries, a window
// that begins at 41 ends at 60. Call it after each change of first or of the page size.
void SetLast(Picker& p) { p.last = std::min(p.first + PageSize(p) - 1, Count(p)); }

void AnchorToEnd(Picker& p) {
    p.last = Count(p);
    // In the name view the window must begin at the start of a row, or the columns would shift.
    // With 102 entries in 5 columns and 8 rows, first is 102 - 35 - 2 + 1 = 66, and entries 101
    // and 102 stand on the bottom row.
    p.first = pickerSettings.detail ? p.last - p.rows + 1
                                    : p.last - p.cols * (p.rows - 1) - p.last % p.cols + 1;
    // A list shorter than the window would put first at zero or below.
    p.first = std::max(p.first, 1);
}

void ComputeLayout(Picker& p) {
    p.cols = pickerSettings.detail ? 1 : kNameColumns;
    int width = pickerSettings.detail ? kDetailWidth : p.cols * kColumnWidth + 1;
    // On an 80-column screen the name view is 71 wide and runs from column 4 to 75; the detail
    // view is 54 wide and runs from 13 to 67.
    p.left = (kColumns - width) / 2;
    p.right = p.left + width;
    p.rows = kListRows;
    p.top = kTopRow;
    p.separator = p.top + kHeaderRows;
    p.bottom = p.separator + p.rows + 1;
    // On a screen too low for the box, the whole box moves up from its bottom edge and keeps its
    // header and list heights.
    if (p.bottom > kRows) {
        p.bottom = kRows;
        p.separator = p.bottom - p.rows - 1;
        p.top = p.separator - kHeaderRows;
    }
    // Taken before the zoom below changes bottom and rows; ToggleZoom goes back to these values.
    p.normalBottom = p.bottom;
    p.normalRows = p.rows;
    // Zooming moves only the lower edge. With 25 rows and the separator on row 9, the list grows
    // from 8 rows to 15.
    if (pickerSettings.zoomed) {
        p.bottom = kRows;
        p.rows = kRows - p.separator - 1;
    }
}

// Wipes the box away by restoring the full screen. A change to a smaller or narrower box needs
// this first, or parts of the old one would remain around it.
void PutScreenBack(const Picker& p) {
    std::memcpy(machine::WorkingScreen(), p.screen.data(), p.screen.size());
}

void DrawPickerBox(const Picker& p) {
    const Palette& c = Colours();
    ClearArea(p.left, p.top, p.right, p.separator - 1, c.frame);
    ClearArea(p.left, p.separator, p.right, p.bottom, c.list);
    // The order matters: the frame goes over the two painted areas, and the separator's end pieces
    // then replace the frame's side characters on that row.
    DrawBox(p.left, p.top, p.right, p.bottom, kSingleBox, c.frame, false);
    WriteRun(p.left + 1, p.separator, p.right - p.left - 1, 0xC4, c.frame);
    WriteRun(p.left, p.separator, 1, 0xC3, c.frame);
    WriteRun(p.right, p.separator, 1, 0xB4, c.frame);
}

void DrawHeader(const Picker& p) {
    const Palette& c = Colours();
    int row = p.top + 1;
    WriteAt("F1", row, p.left + 2, c.key);
    WriteAt("Help", row, p.left + 5, c.frame);
    int enterCol = p.left + (p.right - p.left) / 2 - 7;
    WriteAt("\x11\xD9", row, enterCol, c.key);
    WriteAt("Select", row, enterCol + 3, c.frame);
    WriteAt("Space", row, p.right - 13, c.key);
    WriteAt("Toggle", row, p.right - 7, c.frame);

    std::string where = p.dir + p.mask;
    int room = p.right - p.left - 2;
    // A path that is too long keeps its end, where the mask is, behind a one-character mark. The
    // name view has room for 69, so the mark and the last 67 characters are shown.
    if (static_cast<int>(where.size()) > room)
        where = "\x11" + where.substr(where.size() - static_cast<size_t>(room - 2));
    WriteAt(where, p.top + 2, p.left + 2, c.frame);

    WriteAt("Matching files: ", p.top + 3, p.left + 2, c.frame);
    // Directories are in the list but are not counted as matching files.
    WriteAt(std::to_string(Count(p) - p.dirCount), p.top + 3, p.left + 18, c.frame);
    std::string total = "Total bytes: " + std::to_string(p.totalSize);
    // Worked back from the right edge so that the last digit stands at right - 2 however long the
    // number is.
    WriteAt(total, p.top + 3, p.right - 2 - static_cast<int>(total.size()) + 1, c.frame);
}

void DrawEntry(const Picker& p, int i) {
    // Entries outside the window are ignored, so a caller needn't check whether a position is
    // visible.
    if (i < p.first || i > p.last) return;
    const Palette& c = Colours();
    const FileEntry& entry = Shown(p, i);
    bool description = pickerSettings.descriptionMode;
    std::string text = pickerSettings.detail ? DetailViewText(entry, description)
                                             : NameViewText(entry, description);
    // The first match wins: the cursor's colour hides the directory colour, and that one hides the
    // colour of entries with a description.
    uint8_t attr = i == p.current                 ? c.selection
                   : entry.attr & dos::kDirectory ? c.directory
                   : !entry.description.empty()   ? c.description
                                                  : c.list;
    int offset = i - p.first;
    // The window fills row by row. In five columns, offset 7 falls on the second row, third
    // column, 28 cells from the list's left edge.
    WriteAt(" " + text + " ", p.separator + 1 + offset / p.cols,
            p.left + 1 + offset % p.cols * kColumnWidth, attr);
}

void DrawList(const Picker& p) {
    // The window that shows the end of the list may leave the bottom row partly or wholly blank.
    // With 100 entries AnchorToEnd fills seven of eight rows, so what stood on the eighth must be
    // wiped.
    if (!pickerSettings.detail && p.last == Count(p))
        WriteRun(p.left + 1, p.bottom - 1, p.right - p.left - 1, ' ', Colours().list);
    for (int i = p.first; i <= p.last; ++i) DrawEntry(p, i);
    DrawEntry(p, p.current);
}

void ShowFromTop(Picker& p) {
    // Makes layouts handed out earlier out of date, which PickerEntryAt finds out by comparing
    // this number.
    ++listingsShown;
    p.first = p.current = 1;
    SetLast(p);
    DrawList(p);
}

void ReleaseListing(Picker& p) {
    // The counts are reset together with the entries because ReadListing adds to dirCount from
    // zero.
    ReleaseEntries(p.entries);
    p.dirCount = 0;
    p.totalSize = 0;
}

// Reads the directory again; false when memory ran out (what was read is shown).
bool ReadListing(Picker& p) {
    DrawPickerBox(p);
    ReleaseListing(p);
    WriteAt(kReadingFiles, p.separator + 1, p.left + 2, Colours().flashing);
    // ReadEntries appends, so the old listing has to be released before this call or its entries
    // would show up again.
    bool complete = ReadEntries(p.dir, p.mask, pickerSettings.searchAttr,
                                pickerSettings.descriptionMode, p.entries);
    // Added up in 64 bits and capped afterwards, since the sizes together can pass what the 32-bit
    // total holds.
    int64_t total = 0;
    for (const FileEntry& entry : p.entries) {
        total += entry.size;
        if (entry.attr == dos::kDirectory) ++p.dirCount;
    }
    p.totalSize = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    ClearArea(p.left + 1, p.separator + 1, p.right - 1, p.bottom - 1, Colours().list);
    DrawHeader(p);
    // Entries arrive in DOS order already, so that key needs no sorting here.
    if (pickerSettings.sortKey != kSortDos)
        SortEntries(p.entries, pickerSettings.sortKey, pickerSettings.descriptionMode);
    // Nothing can be chosen from an empty list; RunKeyLoop sees this and asks for a name instead
    // of waiting for a key.
    if (p.entries.empty()) {
        p.first = p.current = 1;
        p.last = 0;
        WriteAt(kNoFiles, p.separator + 1, p.left + 2, Colours().list);
    } else {
        ShowFromTop(p);
    }
    // PickFile gives up on a partial first listing. The key handlers ignore the result and carry
    // on with the entries that did fit.
    return complete;
}

void SortWithMessage(Picker& p) {
    const Palette& c = Colours();
    ClearArea(p.left + 1, p.separator + 1, p.right - 1, p.bottom - 1, c.list);
    WriteAt(kSortingFiles, p.separator + 1, p.left + 2, c.flashing);
    // Sorts for the DOS key too, because an earlier sort may have moved the entries out of the
    // order in which they were found.
    SortEntries(p.entries, pickerSettings.sortKey, pickerSettings.descriptionMode);
    ShowFromTop(p);
}

void RedrawAll(Picker& p) {
    DrawPickerBox(p);
    DrawHeader(p);
    DrawList(p);
}

// The box for the prompts and the help window starts at the list's left column when it fits.
int WindowColumn(const Picker& p) {
    return p.left + kWindowWidth + 1 <= kColumns ? p.left : kWindowFallbackCol;
}

// The filename field: a one-line editor of kFieldWidth positions. Empty when cancelled.
std::string EditName(int col, int row, std::string text) {
    const Palette& c = Colours();
    // The prompt changes the cursor's place and shape, so both are saved here and put back on
    // either way out.
    CursorState saved = GetCursor();
    bool insert = false;
    int last = kFieldWidth - 1;
    int pos = std::min(static_cast<int>(text.size()), last);
    bool accepted = false;
    for (;;) {
        int length = static_cast<int>(text.size());
        // Pads with a filler character, so deleted text is overwritten. The text must never be
        // longer than the field, or the count would go below zero; the branches below see to that.
        WriteAt(text + std::string(static_cast<size_t>(kFieldWidth - length), '\xFA'), row, col,
                c.field);
        GotoCursor(row, col + pos);
        if (insert)
            CursorInsert();
        else
            CursorNormal();
        uint8_t k = ReadPickerKey();
        if (k >= 32 && k <= 126) {
            // Letters are stored in upper case whichever way they are typed.
            char ch = static_cast<char>(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k);
            if (insert) {
                // A full field ignores the key when inserting, and the cursor stays where it is.
                if (length >= kFieldWidth) continue;
                text.insert(static_cast<size_t>(pos), 1, ch);
            } else if (pos < length) {
                text[static_cast<size_t>(pos)] = ch;
            } else {
                text += ch;
            }
            // The cursor stops on the field's last cell. Once 53 characters are in, further typing
            // without insert replaces the last one.
            if (pos < last) ++pos;
        } else if (k == key::kBackspace) {
            if (pos > 0) text.erase(static_cast<size_t>(--pos), 1);
        } else if (k == key::kDel) {
            if (pos < length) text.erase(static_cast<size_t>(pos), 1);
        } else if (k == key::kLeft || k == kMouseLeft) {
            if (pos > 0) --pos;
        } else if (k == key::kRight || k == kMouseRight) {
            if (pos < length && pos < last) ++pos;
        } else if (k == key::kHome) {
            pos = 0;
        } else if (k == key::kEnd) {
            pos = std::min(length, last);
        } else if (k == key::kIns) {
            insert = !insert;
        } else if (k == key::kAltD) {
            // Here Alt-D empties the field; it chooses the DOS order only in the list.
            text.clear();
            pos = 0;
        } else if (k == key::kEnter || k == kMouseLeftButton) {
            accepted = true;
            break;
        } else if (k == key::kEsc || k == kMouseRightButton) {
            break;
        } else {
            Beep();
        }
    }
    SetCursor(saved);
    if (!accepted) return "";
    // Outer blanks are removed, and an answer of blanks alone becomes "", the same as a cancelled
    // prompt.
    size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? ""
                                      : text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The filename box over the picker; empty when cancelled or when its save area is not there.
std::string AskName(const Picker& p, const char* title, const std::string& initial) {
    const Palette& c = Colours();
    int x = WindowColumn(p);
    int right = x + kWindowWidth, bottom = p.top + 2;
    SavedRect under;
    // With nothing saved, the box could not be taken off the screen again, so the prompt isn't
    // opened and counts as cancelled.
    if (!SaveRect(x, p.top, right, bottom, true, under)) return "";
    DrawBox(x, p.top, right, bottom, kDoubleBox, c.frame, true);
    WriteCentred(title, x, x + kWindowWidth + 1, p.top, c.key);
    std::string answer = EditName(x + 1, p.top + 1, initial);
    RestoreRect(x, p.top, right, bottom, true, under);
    return answer;
}

// A typed answer: a new mask or directory to list, or the file chosen.
void TakeAnswer(Picker& p, std::string answer) {
    // The answer must not be empty, as back() needs a character; both callers check this. "C:"
    // becomes "C:*.*", which then counts as a mask.
    if (answer.back() == ':') answer += kAllFiles;
    if (answer.find_first_of("*?") != std::string::npos || answer.back() == '/') {
        // Bare masks and relative directories start from the directory that was current at
        // opening, not from the one now listed.
        SplitMask(answer, p.openingDir, p.dir, p.mask);
        ReadListing(p);
        return;
    }
    // A plain name belongs to the directory on show; one with a slash or colon is returned as
    // typed. No check is made that the file exists, so a new name can be given.
    p.result = answer.find_first_of("/:") == std::string::npos ? p.dir + answer : answer;
    p.code = kPickChosen;
    p.done = true;
}

void FilenamePrompt(Picker& p, uint8_t typed) {
    // The key that opened the prompt becomes the first character of the field.
    std::string answer = AskName(p, kFilenameTitle, std::string(1, static_cast<char>(typed)));
    if (!answer.empty()) TakeAnswer(p, answer);
}

void NoFilesPrompt(Picker& p) {
    std::string answer = AskName(p, kNoFilesTitle, "");
    // Cancelling here ends the picker, since there is no list to go back to, and the code differs
    // from that of Esc in the list.
    if (answer.empty()) {
        p.code = kPickNothingEntered;
        p.done = true;
        return;
    }
    TakeAnswer(p, answer);
}

void ShowHelp(const Picker& p) {
    const Palette& c = Colours();
    int x = WindowColumn(p);
    // The help keeps the picker's top row if it fits below it; otherwise it is placed by the
    // height of the screen.
    int y = p.top + kHelpHeight + 1 > kRows ? (kRows - kHelpHeight - 1) / 2 - 1 : p.top;
    int right = x + kWindowWidth, bottom = y + kHelpHeight;
    SavedRect under;
    if (!SaveRect(x, y, right, bottom, true, under)) return;
    DrawBox(x, y, right, bottom, kSingleBox, c.frame, true);
    WriteCentred(" press any key ... ", x, right, y, static_cast<uint8_t>(c.frame | kBlink));
    for (const HelpLine& line : kHelpLines) {
        WriteAt(line.key, y + line.row, x + 4, c.key);
        WriteAt(line.text, y + line.row, x + 12, c.frame);
    }
    std::string current =
        std::string(" Current: ") + kSortWords[pickerSettings.sortKey - 1] +
        (pickerSettings.ascending ? " in ASCENDING order" : " in DESCENDING order") +
        (pickerSettings.zoomed ? " (Zoomed) " : " (not zoomed) ");
    WriteCentred(current, x, right, bottom, c.key);
    // The key is thrown away. Mouse movement and clicks come through the same reader, so they
    // close the help too.
    ReadPickerKey();
    RestoreRect(x, y, right, bottom, true, under);
}

void Choose(Picker& p) {
    // Needs at least one entry, which RunKeyLoop makes sure of before it reads a key.
    const FileEntry& entry = Shown(p, p.current);
    if (entry.attr & dos::kDirectory) {
        // Choosing a directory lists it and keeps the picker open. Both ways of building the path
        // leave it ending in a slash.
        p.dir = entry.name == ".." ? ParentDirectory(p.dir) : p.dir + entry.fullName + "/";
        ReadListing(p);
        return;
    }
    p.result = p.dir + entry.fullName;
    p.code = kPickChosen;
    p.done = true;
}

void SwitchView(Picker& p) {
    pickerSettings.detail = !pickerSettings.detail;
    // The two views differ in width, so the old box has to go before the new layout is worked out
    // and drawn.
    PutScreenBack(p);
    ComputeLayout(p);
    // Goes to the page that holds the cursor. For entry 60 the name view with pages of 40 begins
    // at 41, the detail view with pages of 8 at 57. A page running past the end is replaced by the
    // last full window.
    p.first = (p.current - 1) / PageSize(p) * PageSize(p) + 1;
    if (p.first + PageSize(p) - 1 > Count(p))
        AnchorToEnd(p);
    else
        SetLast(p);
    RedrawAll(p);
}

void ToggleZoom(Picker& p) {
    if (!pickerSettings.zoomed) {
        // A box that already reaches the bottom row has nothing to grow, and only the setting
        // changes.
        if (p.bottom != kRows) {
            PutScreenBack(p);
            p.bottom = kRows;
            p.rows = kRows - p.separator - 1;
        }
        pickerSettings.zoomed = true;
        SetLast(p);
    } else {
        PutScreenBack(p);
        p.bottom = p.normalBottom;
        p.rows = p.normalRows;
        pickerSettings.zoomed = false;
        SetLast(p);
        // The smaller window keeps its first entry, so a cursor now below it is pulled up: at 60
        // in a window from 1, it moves to 40 in the name view.
        p.current = std::min(p.current, p.last);
    }
    RedrawAll(p);
}

void ChangeSortKey(Picker& p, int sortKey) {
    // Choosing the sort already in use does nothing, which also keeps the cursor and the window
    // where they are.
    if (sortKey == pickerSettings.sortKey) return;
    pickerSettings.sortKey = sortKey;
    SortWithMessage(p);
}

void PageUp(Picker& p) {
    if (p.current <= 1) return;
    // Window and cursor move by the same amount, so the cursor keeps its place on the page unless
    // the top of the list stops it.
    p.first = std::max(1, p.first - PageSize(p));
    p.current = std::max(1, p.current - PageSize(p));
    SetLast(p);
    DrawList(p);
}

void PageDown(Picker& p) {
    int count = Count(p);
    if (p.current >= count) return;
    if (p.last < count) {
        p.first += PageSize(p);
        p.last += PageSize(p);
        p.current += PageSize(p);
        // A step past the end shows the last window instead. With 102 entries, going on from 41 to
        // 80 shows 66 to 102, and a cursor that would land on 120 stops at 102.
        if (p.last > count) {
            AnchorToEnd(p);
            while (p.current < p.first) p.current += p.cols;
            p.current = std::min(p.current, p.last);
        }
    } else {
        // With the end of the list in view only the cursor moves; if no entry lies below it, it
        // goes to the last one.
        p.current = p.current + p.cols > count ? p.last : std::min(p.current + PageSize(p), p.last);
    }
    DrawList(p);
}

// The cursor-moving keys; false when key is not one of them.
bool MoveKey(Picker& p, uint8_t k) {
    int count = Count(p), cols = p.cols;
    bool detail = pickerSettings.detail;
    int target = p.current;
    bool follow = true;  // scroll one row when the target leaves the window
    switch (k) {
        case key::kUp:
        case kMouseUp:
            if (p.current > cols) target -= cols;
            break;
        case key::kDown:
        case kMouseDown:
            // Moves only if there is an entry directly below, so a short last row can't be reached
            // from a column it doesn't fill.
            if (p.current + cols <= count) target += cols;
            break;
        case key::kLeft:
            // The keyboard runs on from the start of a row to the end of the row above.
            if (p.current > 1) --target;
            break;
        case key::kRight:
            if (p.current < count) ++target;
            break;
        case kMouseLeft:
            // The mouse stops at the edge of the row. The detail view needs the separate test,
            // because the remainder by one column is 0 and never 1.
            if (cols > 1 && p.current % cols != 1) --target;
            follow = false;
            break;
        case kMouseRight:
            if (p.current % cols != 0 && p.current < p.last) ++target;
            follow = false;
            break;
        case key::kHome:
            if (detail) {
                target = 1;
            } else {
                // Goes to the start of the row: from entry 13 in five columns, 12 % 5 = 2 steps
                // back to 11.
                target -= (p.current - 1) % cols;
            }
            break;
        case key::kEnd:
            if (detail) {
                target = count;
            } else if (p.current % cols != 0) {
                // Goes to the end of the row, from 13 to 15, or to the last visible entry if the
                // row is short.
                target = std::min(p.current + cols - p.current % cols, p.last);
            }
            break;
        case key::kCtrlHome:
            if (p.current > 1) target = 1;
            break;
        case key::kCtrlEnd:
            if (p.current < count) target = count;
            break;
        // The page keys set the window and draw it themselves, so they skip the scrolling below.
        case key::kPgUp: PageUp(p); return true;
        case key::kPgDn: PageDown(p); return true;
        default: return false;
    }
    int old = p.current, oldFirst = p.first;
    p.current = target;
    // A jump to either end can pass many rows, so the window is placed anew rather than scrolled
    // by one.
    if (target == 1 && p.first != 1 && (k == key::kHome || k == key::kCtrlHome)) {
        p.first = 1;
        SetLast(p);
    } else if (target == count && p.last != count && (k == key::kEnd || k == key::kCtrlEnd)) {
        AnchorToEnd(p);
    } else if (follow && target < p.first) {
        // One row is enough for the other keys, as they go no further than the neighbouring row.
        // Moving by whole rows keeps each entry in its column.
        p.first -= cols;
        SetLast(p);
    } else if (follow && target > p.last) {
        p.first += cols;
        SetLast(p);
    }
    // The full list is drawn only if the window moved; otherwise the cells the cursor left and
    // reached are enough.
    if (p.first != oldFirst) {
        DrawList(p);
    } else if (target != old) {
        DrawEntry(p, old);
        DrawEntry(p, p.current);
    }
    return true;
}

void HandleKey(Picker& p, uint8_t k) {
    if (k >= 'a' && k <= 'z') k = static_cast<uint8_t>(k - 'a' + 'A');
    // Movement is tried first, then the sort keys, then the rest, so a code used in two groups
    // would work only in the first.
    if (MoveKey(p, k)) return;
    for (const SortKeyChoice& choice : kSortKeys) {
        if (k == choice.code) {
            ChangeSortKey(p, choice.sortKey);
            return;
        }
    }
    switch (k) {
        case key::kEnter:
        case kMouseLeftButton: Choose(p); break;
        case key::kEsc:
        case kMouseRightButton:
            p.code = kPickCancelled;
            p.done = true;
            break;
        case key::kSpace: SwitchView(p); break;
        case key::kAltO:
            // No new sort is needed: Shown reads the same vector from the other end.
            pickerSettings.ascending = !pickerSettings.ascending;
            ShowFromTop(p);
            break;
        case key::kAltZ: ToggleZoom(p); break;
        case key::kAltC:
            // Flips the bit that makes ReadEntries search for directories, so the listing must be
            // read again.
            pickerSettings.searchAttr ^= dos::kDirectory;
            ReadListing(p);
            break;
        case key::kAltB:
            if (p.dir.size() > 1) {
                p.dir = ParentDirectory(p.dir);
                ReadListing(p);
            }
            break;
        case key::kF1: ShowHelp(p); break;
        default:
            if (k == pickerExtraKey.code && pickerExtraKey.choose) {
                std::string chosen = pickerExtraKey.choose();
                // An empty answer means nothing was chosen, and the picker stays open.
                if (chosen.empty()) break;
                p.result = chosen;
                p.code = kPickChosen;
                p.done = true;
                break;
            }
            // Any other printable key starts a typed name. The blank is left out because it
            // switches the view.
            if (k >= 33 && k <= 126) FilenamePrompt(p, k);
            break;
    }
}

void RunKeyLoop(Picker& p) {
    for (;;) {
        while (p.entries.empty() && !p.done) NoFilesPrompt(p);
        if (p.done) return;
        // Set only while the list itself waits for a key. The prompts and the help call
        // ReadPickerKey from HandleKey, when this is null again, so no list layout is reported
        // while they cover it.
        waitingPicker = &p;
        uint8_t k = ReadPickerKey();
        waitingPicker = nullptr;
        HandleKey(p, k);
        if (p.done) return;
    }
}

// Undoes what PickFile set up: screen, cursor, memory and mouse reports. Every way out after the
// screen copy is made must come through here exactly once.
void ClosePicker(Picker& p) {
    PutScreenBack(p);
    SetCursor(p.cursor);
    ReleaseListing(p);
    machine::HeapGive(p.screen.size());
    if (machine::m.frontEnd) machine::m.frontEnd->MouseReports(false);
}

// The mouse code for the pointer and buttons as they are now, or -1.
int MouseCode() {
    machine::Mouse& mouse = machine::m.mouse;
    constexpr uint8_t kButtonCodes[] = {kMouseLeftButton, kMouseRightButton};
    for (int button = 0; button < 2; ++button) {
        // Only one button held alone counts; both together match neither value.
        if (mouse.buttons == 1 << button) {
            // The buttons are read as a state, not as events, so without the pause one click could
            // be taken for several.
            WaitMs(kClickSettleMs);
            mouse.presses[button] = 0;
            return kButtonCodes[button];
        }
    }
    int row = mouse.y / kMouseCellPixels, col = mouse.x / kMouseCellPixels;
    // The pointer must be at least two rows or four columns from home, beyond row 12 to 14 or
    // column 37 to 43. Rows are tested first, so a slanting movement counts as up or down.
    if (row > kMouseHomeRow + kMouseRowSlack) return kMouseDown;
    if (row < kMouseHomeRow - kMouseRowSlack) return kMouseUp;
    if (col > kMouseHomeCol + kMouseColSlack) return kMouseRight;
    if (col < kMouseHomeCol - kMouseColSlack) return kMouseLeft;
    return -1;
}

// Scan code 72 becomes 200, the code for Up. Codes in none of the ranges give -1, and the reader
// then goes on waiting.
int ExtendedCode(uint8_t scan) {
    for (const ScanRange& range : kHighScanRanges)
        if (scan >= range.low && scan <= range.high) return scan + 128;
    if (scan >= kShiftedScanRange.low && scan <= kShiftedScanRange.high) return scan + 6;
    return -1;
}

}  // namespace

// True only if a must come strictly after b. Equal entries have to give false, because SortEntries
// repeats its passes as long as anything is exchanged and would not end otherwise.
bool EntryAfter(const FileEntry& a, const FileEntry& b, int sortKey, bool descriptionMode) {
    switch (sortKey) {
        case kSortName:
            if (descriptionMode) {
                // In description mode an entry without a description is placed by its name among
                // the descriptions of the others.
                const std::string& ka = a.description.empty() ? a.name : a.description;
                const std::string& kb = b.description.empty() ? b.name : b.description;
                return ka > kb;
            }
            return a.name > b.name || (a.name == b.name && a.extension > b.extension);
        case kSortExtension:
            return a.extension > b.extension || (a.extension == b.extension && a.name > b.name);
        case kSortSize: return a.size > b.size;
        case kSortTime: return static_cast<int32_t>(a.time) > static_cast<int32_t>(b.time);
        default: return a.dosNumber > b.dosNumber;
    }
}

void SortEntries(std::vector<FileEntry>& entries, int sortKey, bool descriptionMode) {
    size_t count = entries.size();
    // Compares entries a gap apart and halves the gap once a pass exchanges nothing; ten entries
    // use gaps 5, 2 and 1. The quiet pass at gap 1 proves the order. Lists of one or none skip the
    // loop. Equal entries may change places.
    for (size_t gap = count / 2; gap > 0; gap /= 2) {
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (size_t k = 0; k + gap < count; ++k) {
                if (EntryAfter(entries[k], entries[k + gap], sortKey, descriptionMode)) {
                    std::swap(entries[k], entries[k + gap]);
                    exchanged = true;
                }
            }
        }
    }
}

bool ReadEntries(const std::string& dir, const std::string& mask, uint8_t searchAttr,
                 bool descriptionMode, std::vector<FileEntry>& entries) {
    bool complete = true;
    // Directories are searched for separately with *.*, so they stay in the list whatever the mask
    // is, and in DOS order they come before the files.
    if (searchAttr & dos::kDirectory)
        complete = SearchInto(dir, kAllFiles, dos::kDirectory, true, descriptionMode, entries);
    constexpr uint8_t kFileSearchBits = 0x27;  // everything but directories and volume labels
    // The file search runs even if the directory search ran short of memory; either failure makes
    // the result false.
    complete &=
        SearchInto(dir, mask, searchAttr & kFileSearchBits, false, descriptionMode, entries);
    return complete;
}

void ReleaseEntries(std::vector<FileEntry>& entries) {
    // The memory to return is worked out from the number of entries, so the vector may hold only
    // entries that SearchInto added. A second call finds it empty and returns nothing.
    machine::HeapGive(entries.size() * kEntryBytes);
    entries.clear();
}

std::string NameViewText(const FileEntry& entry, bool descriptionMode) {
    if (descriptionMode && !entry.description.empty())
        return Fit(entry.description, kNameTextWidth);
    return Fit(FullEntryName(entry), kNameTextWidth);
}

std::string DetailViewText(const FileEntry& entry, bool descriptionMode) {
    std::string text;
    if (descriptionMode && !entry.description.empty()) {
        // The description takes 20 cells, the same as the 12 for the name and 8 for the size, so
        // the dates line up in both kinds of row.
        text = Fit(entry.description, kDescriptionWidth);
    } else {
        text = Fit(FullEntryName(entry), kNameTextWidth);
        text += RightAligned(entry.attr & dos::kDirectory ? "<DIR>" : std::to_string(entry.size),
                             kSizeWidth);
    }
    text += "    ";
    // DOS packs the year since 1980 in seven bits, the month in four and the day in five: 0x5A21
    // gives 45, 1 and 1, shown as "Jan 01,2025".
    uint16_t date = static_cast<uint16_t>(entry.time >> 16), time = entry.time & 0xFFFF;
    int month = date >> 5 & 0x0F;
    // A zero or damaged date can hold a month outside the table, and its name is then left out.
    if (month >= 1 && month <= 12) text += kMonths[month - 1];
    text += TwoDigits(date & 0x1F) + "," + std::to_string((date >> 9) + 1980);
    int hour = time >> 11, minute = time >> 5 & 0x3F;
    bool afternoon = hour > 12;
    text += "    " + RightAligned(std::to_string(afternoon ? hour - 12 : hour), 2) + ":" +
            TwoDigits(minute) + (afternoon ? "p" : "a");
    text += "  ";
    // An attribute that isn't set leaves a blank, so each letter keeps its own column.
    for (const AttrLetter& a : kAttrLetters) text += entry.attr & a.bit ? a.letter : ' ';
    // The parts add up to 20 + 4 + 11 + 4 + 6 + 2 + 4 = 51. Fit holds that width if a long size or
    // a missing month changes the sum.
    return Fit(text, kDetailTextWidth);
}

void SplitMask(const std::string& text, const std::string& currentDir, std::string& dir,
               std::string& mask) {
    size_t slash = text.rfind('/');
    size_t colon = text.find(':');
    if (slash == std::string::npos && colon == std::string::npos) {
        mask = text;
        dir = currentDir;
    } else if (!text.empty() && text.back() == '/') {
        mask = kAllFiles;
        dir = text;
    } else if (colon == 1 && slash == std::string::npos) {
        mask = text.substr(2);  // drive letters name no other place here
        dir = currentDir;
    } else {
        mask = slash == std::string::npos ? text : text.substr(slash + 1);
        dir = slash == std::string::npos ? "" : text.substr(0, slash + 1);
    }
    // Reads currentDir after dir has been written, so a caller must not pass the same string for
    // both.
    dir = NormalDirectory(dir, currentDir);
}

uint8_t ReadPickerKey() {
    machine::Mouse& mouse = machine::m.mouse;
    if (mouse.present) {
        // Home is set once for each call, so one call reports one movement and the next one
        // measures afresh.
        mouse.x = kMouseHomeCol * kMouseCellPixels;
        mouse.y = kMouseHomeRow * kMouseCellPixels;
    }
    for (;;) {
        // A waiting key goes before the mouse, which is looked at only while the keyboard is idle.
        while (!KeyWaiting()) {
            if (!mouse.present) continue;
            int code = MouseCode();
            if (code >= 0) return static_cast<uint8_t>(code);
        }
        uint8_t ch = ReadRawKey();
        // A zero byte announces an extended key whose scan code is read next; any other byte is
        // the key itself.
        if (ch != 0) return ch;
        int code = ExtendedCode(ReadRawKey());
        if (code >= 0) return static_cast<uint8_t>(code);
    }
}

PickerLayout CurrentPickerLayout() {
    const Picker* p = waitingPicker;
    // No picker waits while it draws, or while its own prompt or help is open; another list may
    // then report itself.
    if (!p) return otherListLayout ? otherListLayout() : PickerLayout{};
    return {true,
            listingsShown,
            p->first,
            p->last,
            p->current,
            p->cols,
            p->rows,
            p->left + 1,
            p->separator + 1,
            pickerSettings.detail ? kDetailWidth - 1 : kColumnWidth};
}

PickerSpot PickerEntryAt(const PickerLayout& drawn, int col, int row) {
    PickerLayout now = CurrentPickerLayout();
    if (!now.shown) return {};
    // A click belongs to the list the user saw, which may have scrolled since. The drawn layout is
    // used as long as the listing is the same; after a new reading or sort its positions mean
    // nothing, and the present one is used.
    const PickerLayout& at = drawn.shown && drawn.listing == now.listing ? drawn : now;
    int line = row - at.listTop, column = (col - at.listLeft) / at.entryWidth;
    // The column needs its own test on the left: one cell outside gives -1 / 14, which C++ rounds
    // to 0, and would pass for the first column.
    if (line < 0 || line >= at.rows || col < at.listLeft || column >= at.cols)
        return {0, now.current};
    int index = at.first + line * at.cols + column;
    return {index <= at.last ? index : 0, now.current};
}

int PickFile(const std::string& mask, std::string& path) {
    NamedDialog named("file picker");
    path.clear();
    // Nothing has been changed yet, so this way out needs no ClosePicker.
    if (!machine::HeapTake(geometry::kScreenBytes)) return kPickNoMemory;
    // A sort key from a damaged configuration file would name no sort.
    if (pickerSettings.sortKey < kSortDos || pickerSettings.sortKey > kSortTime)
        pickerSettings.sortKey = kSortDos;
    Picker p;
    const uint8_t* screen = machine::WorkingScreen();
    // The copy must come before the first drawing, as it is what the closing puts back.
    p.screen.assign(screen, screen + geometry::kScreenBytes);
    p.cursor = GetCursor();
    CursorHide();
    if (machine::m.frontEnd) machine::m.frontEnd->MouseReports(true);
    p.openingDir = dos::CurrentDirectory();
    if (p.openingDir.empty()) {
        ClosePicker(p);
        return kPickNoDirectory;
    }
    SplitMask(mask, p.openingDir, p.dir, p.mask);
    ComputeLayout(p);
    // A first listing that doesn't fit in memory ends the call, even if some entries were read.
    if (!ReadListing(p)) {
        ClosePicker(p);
        return kPickNoMemory;
    }
    RunKeyLoop(p);
    ClosePicker(p);
    // The caller's path is filled only for a chosen file; in all other cases it stays empty.
    if (p.code == kPickChosen) path = p.result;
    return p.code;
}

}  // namespace ui
