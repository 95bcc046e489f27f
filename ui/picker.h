// The file picker: a framed, sortable directory listing over the working screen, through which
// the user chooses the file to load, the font set or the fill pattern.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// Result codes of PickFile.
constexpr int kPickChosen = 0;
constexpr int kPickCancelled = 1;
constexpr int kPickNoMemory = 2;
constexpr int kPickNothingEntered = 3;
constexpr int kPickNoDirectory = 99;

// Sort keys.
constexpr int kSortDos = 1;
constexpr int kSortName = 2;
constexpr int kSortExtension = 3;
constexpr int kSortSize = 4;
constexpr int kSortTime = 5;

// The picker settings live for the whole run; the configuration file keeps all but the
// description mode, which callers switch on around one call.
struct PickerSettings {
    bool detail = true;
    bool ascending = true;
    int sortKey = kSortDos;
    uint8_t searchAttr = 0x31;  // read-only, directory, archive; 0x10 lists directories
    bool zoomed = false;
    bool descriptionMode = false;
};
extern PickerSettings pickerSettings;

// Lets the user choose a file matching mask ("*.BIN", "dir/*.PAT", "dir/"). On code 0 path is
// the chosen file's full path; otherwise it is empty.
int PickFile(const std::string& mask, std::string& path);

// Where the picker waiting for a key shows its entries, for a front end that points at them.
// A front end keeps the layout of the frame it last drew: a click then opens the entry the user
// saw under the pointer, even where the list has moved since (the pointer's motion moves the
// highlight, which scrolls the list).
struct PickerLayout {
    bool shown = false;  // a picker waits for a key
    int listing = 0;     // which showing of the list from its top
    int first = 0, last = 0, current = 0;
    int cols = 1, rows = 0;
    int listLeft = 0, listTop = 0, entryWidth = 1;  // the first entry's cell, the column width
};
PickerLayout CurrentPickerLayout();

// The entry a drawn layout shows at a cell (1-based column and row): index is 0 where none is
// shown there or no picker waits for a key; current is the highlighted entry's index now. A
// layout of another listing (or none) counts as the one shown now.
struct PickerSpot {
    int index = 0;
    int current = 0;
};
PickerSpot PickerEntryAt(const PickerLayout& drawn, int col, int row);
// Another list that waits for keys the picker's way (the large-text font browser) gives
// CurrentPickerLayout while no picker waits.
extern PickerLayout (*otherListLayout)();

// A key a caller lends the picker for its calls (code 0: none): typed in the picker it runs
// choose, and a name that gives back becomes the picker's choice.
struct PickerExtraKey {
    uint8_t code = 0;
    std::string (*choose)() = nullptr;
};
extern PickerExtraKey pickerExtraKey;

// One listed name.
struct FileEntry {
    std::string fullName;   // the host name
    std::string name;       // before the first dot, or ".."
    std::string extension;  // after the first dot
    int32_t size = 0;
    uint32_t time = 0;  // packed DOS date in the high 16 bits, time in the low
    uint8_t attr = 0;
    std::string description;  // the file's title in description mode
    uint16_t dosNumber = 0;   // position in the order the search returned it, from 1
};

// True when a sorts after b under sortKey.
bool EntryAfter(const FileEntry& a, const FileEntry& b, int sortKey, bool descriptionMode);
// The diminishing-gap exchange sort of the list in its current order.
void SortEntries(std::vector<FileEntry>& entries, int sortKey, bool descriptionMode);

// The listing of dir (ending in "/") for mask with the search attribute, in DOS order; false
// when memory ran out (the entries read so far are kept). Each entry takes kEntryBytes of the
// machine's heap, which ReleaseEntries gives back.
constexpr size_t kEntryBytes = 53;
bool ReadEntries(const std::string& dir, const std::string& mask, uint8_t searchAttr,
                 bool descriptionMode, std::vector<FileEntry>& entries);
void ReleaseEntries(std::vector<FileEntry>& entries);

// The texts an entry shows in the name view (12 characters) and the detail view (51).
std::string NameViewText(const FileEntry& entry, bool descriptionMode);
std::string DetailViewText(const FileEntry& entry, bool descriptionMode);

// A typed mask split into its directory (ending in "/", absolute) and its pattern.
void SplitMask(const std::string& text, const std::string& currentDir, std::string& dir,
               std::string& mask);

// The picker's own key reader: one byte per key, with the mouse as extra codes.
constexpr uint8_t kMouseUp = 128, kMouseDown = 129, kMouseLeft = 130, kMouseRight = 131;
constexpr uint8_t kMouseRightButton = 132, kMouseLeftButton = 133;
// Most extended keys read as this plus their scan code (F1 as 128 + 59).
constexpr uint8_t kPickerExtendedBase = 128;
uint8_t ReadPickerKey();

}  // namespace ui
