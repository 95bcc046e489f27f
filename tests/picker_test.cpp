/*
 * Checks the picker from its parts up to whole sessions: sorting, row texts, splitting of masks,
 * directory listing, then complete runs driven by scripted keys and mouse moves. RunPicker ties
 * the session tests together: it sets up a fresh machine and the global pickerSettings, plugs in a
 * SnapshotFrontEnd that feeds the script, calls PickFile and returns a PickerRun with the result
 * and the screen as it stood when the script ended. The settings stay in the global after a run,
 * so tests read them there or pass them on to a second run. Screen positions count from 1, and the
 * list begins on row 10.
 */
#include "ui/picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "frontend/script.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "tests/harness.h"
#include "ui/screen.h"

namespace ui {
namespace {

using testing_support::FreshTempDir;
using testing_support::SetModificationTime;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// Puts the date in the high 16 bits and the time in the low 16, so a later moment is a larger
// unsigned number. Read as a signed number the order breaks from 2044 on, when the year offset
// from 1980 reaches 64 and sets the top bit.
uint32_t Packed(int year, int month, int day, int hour, int minute) {
    return static_cast<uint32_t>(dos::PackDate(year, month, day)) << 16 |
           dos::PackTime(hour, minute, 0);
}

// The dot goes in only when there is an extension, so File("README", "", ...) has the full name
// "README". The description stays empty, and the attribute is that of a plain file until a test
// changes it.
FileEntry File(const char* name, const char* ext, int32_t size, uint32_t time, uint16_t number) {
    FileEntry e;
    e.name = name;
    e.extension = ext;
    e.fullName = *ext ? std::string(name) + "." + ext : name;
    e.size = size;
    e.time = time;
    e.attr = dos::kArchive;
    e.dosNumber = number;
    return e;
}

// The numbers 1 to 6 follow the order of the list, so sorting by kSortDos must give back this very
// sequence. The two ALPHA names differ only in extension, and LOGO and ZETA share the size 4000,
// to bring out how ties are settled.
std::vector<FileEntry> SortSample() {
    return {File("LOGO", "ANS", 4000, Packed(1993, 3, 5, 14, 7), 1),
            File("ALPHA", "TXT", 10, Packed(2001, 7, 4, 0, 30), 2),
            File("ZETA", "ANS", 4000, Packed(1995, 5, 5, 12, 30), 3),
            File("BIG", "BIN", 65000, Packed(1999, 12, 31, 23, 59), 4),
            File("ALPHA", "ASC", 7, Packed(1980, 1, 1, 0, 0), 5),
            File("README", "", 120, Packed(2050, 1, 1, 0, 0), 6)};  // negative as a signed time
}

// Each name is followed by a space, the last one too, so the expected strings must end in a space.
std::string Order(const std::vector<FileEntry>& entries) {
    std::string out;
    for (const FileEntry& e : entries) out += e.fullName + " ";
    return out;
}

struct SortCase {
    int sortKey;
    const char* order;
};

// The DOS row must stay first, because the test compares with kSortCases[0] after sorting back.
// README leads under the extension key because its extension is empty, and under the time key
// because its date in 2050 compares as negative.
const SortCase kSortCases[] = {
    {kSortDos, "LOGO.ANS ALPHA.TXT ZETA.ANS BIG.BIN ALPHA.ASC README "},
    {kSortName, "ALPHA.ASC ALPHA.TXT BIG.BIN LOGO.ANS README ZETA.ANS "},
    {kSortExtension, "README LOGO.ANS ZETA.ANS ALPHA.ASC BIG.BIN ALPHA.TXT "},
    {kSortSize, "ALPHA.ASC ALPHA.TXT README LOGO.ANS ZETA.ANS BIG.BIN "},
    {kSortTime, "README ALPHA.ASC LOGO.ANS ZETA.ANS BIG.BIN ALPHA.TXT "},
};

TEST(PickerSort, EachKeyOrdersTheList) {
    for (const SortCase& c : kSortCases) {
        // Each key starts from a fresh copy, so one sort does not depend on what the last one left
        // behind.
        std::vector<FileEntry> entries = SortSample();
        SortEntries(entries, c.sortKey, false);
        EXPECT_EQ(Order(entries), c.order) << "sort key " << c.sortKey;
        SortEntries(entries, kSortDos, false);  // DOS order comes back exactly
        EXPECT_EQ(Order(entries), kSortCases[0].order);
    }
}

// B and A tie at size 5. B stays ahead of A although its name sorts later, which shows that the
// size key has no second comparison by name.
TEST(PickerSort, EqualKeysAreNotExchangedAtTheLastGap) {
    // Two equal sizes next to each other stay as they are; only the larger one moves.
    std::vector<FileEntry> entries = {File("B", "", 5, 0, 1), File("A", "", 5, 0, 2),
                                      File("C", "", 9, 0, 3), File("D", "", 1, 0, 4)};
    SortEntries(entries, kSortSize, false);
    EXPECT_EQ(Order(entries), "D B A C ");
    // After the sort, entries 1 and 2 are B and A. The comparison is strict, so neither of two
    // equal entries counts as coming after the other.
    EXPECT_FALSE(EntryAfter(entries[1], entries[2], kSortSize, false));
    EXPECT_FALSE(EntryAfter(entries[2], entries[1], kSortSize, false));
}

// With the last argument true, an entry with a title sorts by the title and one without falls back
// to its name, so MMM lands between Bold and Thick. With false the titles are ignored, though they
// are still set.
TEST(PickerSort, DescriptionModeSortsByTitleUnderTheNameKey) {
    std::vector<FileEntry> entries = {File("AAA", "SET", 1, 0, 1), File("ZZZ", "SET", 1, 0, 2),
                                      File("MMM", "", 1, 0, 3)};
    entries[0].description = "Thick";
    entries[1].description = "Bold";
    SortEntries(entries, kSortName, true);
    EXPECT_EQ(Order(entries), "ZZZ.SET MMM AAA.SET ");  // Bold, MMM, Thick
    SortEntries(entries, kSortName, false);
    EXPECT_EQ(Order(entries), "AAA.SET MMM ZZZ.SET ");
}

// The detail row is 51 characters wide at fixed places: name from 0, size ending at 19, date from
// 24, time from 39 and the four attribute letters from 47. Other tests rely on these places when
// they read rows off the screen.
TEST(PickerText, DetailViewColumns) {
    FileEntry logo = File("LOGO", "ANS", 4000, Packed(1993, 3, 5, 14, 7), 1);
    EXPECT_EQ(DetailViewText(logo, false), "LOGO.ANS        4000    Mar 05,1993     2:07p     A");
    struct TimeCase {
        int hour, minute;
        const char* shown;
    };
    // The hour drops by 12 and the suffix becomes p only from 13 on. So 12:30 shows as 12:30a,
    // 0:30 keeps its zero, and 13:00 becomes 1:00p.
    const TimeCase times[] = {
        {12, 30, "12:30a"}, {0, 30, " 0:30a"}, {13, 0, " 1:00p"}, {23, 59, "11:59p"}};
    for (const TimeCase& t : times) {
        logo.time = Packed(1993, 3, 5, t.hour, t.minute);
        EXPECT_EQ(DetailViewText(logo, false).substr(39, 6), t.shown) << t.hour;
    }
    // A directory shows <DIR> where the size would stand, and its attribute letters stay blank.
    FileEntry dir = File("FONTS", "", 0, Packed(2000, 12, 24, 9, 5), 2);
    dir.attr = dos::kDirectory;
    EXPECT_EQ(DetailViewText(dir, false), "FONTS          <DIR>    Dec 24,2000     9:05a      ");
    // With all four attributes set, the letters fill the last four columns in the order RHSA. The
    // name is cut to 12 characters, which here drops the extension as well.
    FileEntry locked = File("A_VERY_LONG_NAME", "TEXT", 7, Packed(1980, 1, 1, 0, 0), 3);
    locked.attr = dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;
    EXPECT_EQ(DetailViewText(locked, false), "A_VERY_LONG_       7    Jan 01,1980     0:00a  RHSA");
    locked.description = "A title of more than twenty";
    // A title takes over the name and size columns together: 20 characters of it are kept, then
    // four blanks lead up to the date. The row keeps its width of 51.
    EXPECT_EQ(DetailViewText(locked, true).substr(0, 24), "A title of more than    ");
    EXPECT_EQ(DetailViewText(locked, true).size(), 51u);
}

// The cut applies to the joined name, dot and extension included, and shorter texts are padded to
// 12. "Thick letters" has 13 characters, so it loses its last one.
TEST(PickerText, NameViewCutsToTwelve) {
    FileEntry e = File("A_VERY_LONG_NAME", "TEXT", 7, 0, 1);
    EXPECT_EQ(NameViewText(e, false), "A_VERY_LONG_");
    e = File("LOGO", "ANS", 1, 0, 1);
    EXPECT_EQ(NameViewText(e, false), "LOGO.ANS    ");
    e.description = "Thick letters";
    EXPECT_EQ(NameViewText(e, true), "Thick letter");
    EXPECT_EQ(NameViewText(e, false), "LOGO.ANS    ");
}

struct SplitCase {
    const char* text;
    const char* dir;
    const char* mask;
};

// The directory comes back absolute, with "." and ".." resolved and a slash at the end, even
// though the current directory is passed without one. A text that ends in a slash has no mask and
// gets "*.*".
const SplitCase kSplitCases[] = {
    {"*.BIN", "/home/user/", "*.BIN"},
    {"/usr/share/*.PAT", "/usr/share/", "*.PAT"},
    {"/usr/share/", "/usr/share/", "*.*"},
    {"B:*.*", "/home/user/", "*.*"},  // a drive's current directory is the current directory
    {"sub/*.ANS", "/home/user/sub/", "*.ANS"},
    {"../*.ANS", "/home/", "*.ANS"},
    {"/a/./b/../c/", "/a/c/", "*.*"},
    {"/", "/", "*.*"},
};

TEST(PickerMask, SplitsIntoDirectoryAndMask) {
    for (const SplitCase& c : kSplitCases) {
        std::string dir, mask;
        SplitMask(c.text, "/home/user", dir, mask);
        EXPECT_EQ(dir, c.dir) << c.text;
        EXPECT_EQ(mask, c.mask) << c.text;
    }
}

// A folder name long enough that the header shows only its tail, whatever the temporary
// folder is called.
constexpr const char* kLongFolder =
    "a-folder-with-a-name-much-longer-than-the-header-line-of-the-file-picker-shows";

struct SampleFile {
    const char* name;
    size_t size;
    int year, month, day, hour, minute;
};

// The sizes add up to 73130 and there are five files; the header checks in the detail view test
// depend on both, so a change here must be carried over there and to the golden screens.
const SampleFile kSampleFiles[] = {
    {"logo.ans", 4000, 1993, 3, 5, 14, 7},    {"zeta.ans", 4000, 1995, 5, 5, 12, 30},
    {"big.bin", 65000, 1999, 12, 31, 23, 59}, {"alpha.txt", 10, 2001, 7, 4, 0, 30},
    {"readme", 120, 1990, 2, 2, 8, 15},
};

// The sample folder: five files, two subfolders, fixed dates; returns its path ending in "/".
std::string SampleFolder() {
    std::string base = FreshTempDir();
    std::string dir = base + "/" + kLongFolder + "/";
    fs::create_directories(dir + "fonts");
    fs::create_directories(dir + "art");
    // The first byte gives the length of the title, 5 for "Thick". The count 6 covers that byte
    // and the title.
    WriteFile(dir + "fonts/thick.set", std::string("\x05Thick", 6) + "rest");
    for (const SampleFile& f : kSampleFiles) {
        WriteFile(dir + f.name, std::string(f.size, 'x'));
        SetModificationTime(dir + f.name, f.year, f.month, f.day, f.hour, f.minute);
    }
    // Dates are set only after everything has been written, since creating a file or folder inside
    // a directory changes that directory's own modification time. The empty name stands for the
    // sample folder itself.
    for (const char* sub : {"fonts", "art", ""}) SetModificationTime(dir + sub, 2000, 12, 24, 9, 5);
    // The ".." entry of the sample folder shows the date of this parent, so it must be fixed too
    // or the golden screens would change from run to run.
    SetModificationTime(base, 2000, 12, 24, 9, 5);
    return dir;
}

TEST(PickerListing, DirectoriesFirstThenMatchingFiles) {
    machine::Reset();
    std::string dir = SampleFolder();
    std::vector<FileEntry> entries;
    // The mask filters files only: art and fonts are listed under "*.ANS" as well. It also ignores
    // case, since "*.ANS" finds logo.ans.
    ASSERT_TRUE(ReadEntries(dir, "*.ANS", 0x31, false, entries));
    EXPECT_EQ(Order(entries), ".. art fonts logo.ans zeta.ans ");
    EXPECT_EQ(entries[0].name, "..");
    EXPECT_EQ(entries[0].extension, "");
    EXPECT_EQ(entries[3].name, "logo");
    EXPECT_EQ(entries[3].extension, "ans");
    EXPECT_EQ(entries[3].size, 4000);
    EXPECT_EQ(entries[3].time, Packed(1993, 3, 5, 14, 7));
    // The numbers run from 1 across directories and files together; the DOS sort key needs them to
    // bring this order back.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].dosNumber, i + 1);
    // Each entry is charged to the simulated heap at kEntryBytes, and ReleaseEntries must give
    // back the full amount. A listing that is not released would show up in the later heap checks.
    EXPECT_EQ(machine::m.heapUsed, entries.size() * kEntryBytes);
    ReleaseEntries(entries);
    EXPECT_EQ(machine::m.heapUsed, 0u);

    // 0x21 is 0x31 without the directory bit 0x10. That removes ".." as well as the subfolders.
    ASSERT_TRUE(ReadEntries(dir, "*.ANS", 0x21, false, entries));  // directories off
    EXPECT_EQ(Order(entries), "logo.ans zeta.ans ");
    ReleaseEntries(entries);
    // The real root directory is listed here, and its folders differ between systems, so the test
    // only counts the ".." entries.
    ASSERT_TRUE(ReadEntries("/", "*.NONE", 0x31, false, entries));  // no ".." in the root
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const FileEntry& e) { return e.name == ".."; }),
              0);
    ReleaseEntries(entries);
}

TEST(PickerListing, DescriptionsComeFromTheFilesTitles) {
    machine::Reset();
    std::string dir = FreshTempDir() + "/";
    WriteFile(dir + "thick.set", std::string("\x05Thick", 6) + "glyphs");
    // The length byte stands in a literal of its own because a hex escape takes in every hex digit
    // that follows: the A of the title, or the c of "cut" below, would become part of the number.
    WriteFile(dir + "long.set",
              "\x1E"
              "A title longer than twenty characters");
    WriteFile(dir + "empty.set", "");
    // The length byte promises 9 characters but only 3 follow, so the title is dropped as a whole
    // and not shown in part.
    WriteFile(dir + "short.set",
              "\x09"
              "cut");                       // ends before its title does
    WriteFile(dir + "plain", "\x05Plain");  // no extension: never opened
    std::vector<FileEntry> entries;
    ASSERT_TRUE(ReadEntries(dir, "*.*", 0x21, true, entries));
    // Looking titles up by name keeps the test independent of the order of the listing.
    std::map<std::string, std::string> titles;
    for (const FileEntry& e : entries) titles[e.fullName] = e.description;
    EXPECT_EQ(titles["thick.set"], "Thick");
    // The title is cut at 20 characters, and the twentieth is the space after "than", which is
    // kept.
    EXPECT_EQ(titles["long.set"], "A title longer than ");
    EXPECT_EQ(titles["empty.set"], "");
    EXPECT_EQ(titles["short.set"], "");
    EXPECT_EQ(titles["plain"], "");
    ReleaseEntries(entries);
}

TEST(PickerListing, StopsWhenTheHeapRunsOut) {
    machine::Reset();
    std::string dir = SampleFolder();
    std::vector<FileEntry> entries;
    // The limit is counted in entries: three of them fit exactly, so the listing breaks off after
    // the directories.
    machine::m.heapLimit = 3 * kEntryBytes;
    EXPECT_FALSE(ReadEntries(dir, "*.*", 0x31, false, entries));
    EXPECT_EQ(entries.size(), 3u);  // "..", art, fonts; then no room for the files' search
    // A failed listing keeps the entries it had read, and the caller still has to release them.
    ReleaseEntries(entries);
    machine::m.heapLimit = kEntryBytes;  // not enough to start
    EXPECT_FALSE(ReadEntries(dir, "*.*", 0x31, false, entries));
    EXPECT_TRUE(entries.empty());
}

// Runs the picker in process on script tokens. When the tokens are used up the screen is
// taken as the user sees it, and an Esc ends the picker.
class SnapshotFrontEnd : public machine::FrontEnd {
public:
    // Counts how many times the script must be asked for input. Events marked ahead and Heap
    // events are left out of the count, so the snapshot comes after the last counted event has
    // been handed over and the picker looks for input again.
    explicit SnapshotFrontEnd(const std::vector<frontend::ScriptEvent>& events)
        : inner_(events, {}) {
        for (const frontend::ScriptEvent& e : events)
            if (!e.ahead && e.kind != frontend::EventKind::Heap) ++looksLeft_;
    }
    // While counted events remain, the look goes to the script. After that each look queues an
    // Esc, as one may not be enough: the first may only close the help window or a prompt, and the
    // picker then asks again.
    void LookAtEmptyQueue() override {
        if (looksLeft_ > 0) {
            --looksLeft_;
            inner_.LookAtEmptyQueue();
            return;
        }
        // Only the first look after the script takes the picture. Later ones would replace it with
        // a screen already changed by the Esc.
        if (snapshot.empty()) {
            snapshot = frontend::DumpText(frontend::WorkingScreenAsShown().data());
            screen = frontend::WorkingScreenAsShown();
        }
        machine::AdvanceTime(machine::kFrameSeconds);
        machine::QueueKey(0x011B);
    }
    void Wait(double seconds) override { machine::AdvanceTime(seconds); }
    // A fixed start time keeps runs independent of the real clock.
    std::time_t StartTime() override { return 946728000; }
    // Keeps every switch in order, so ExpectPickerClosed can check that reports went on once and
    // then off once.
    void MouseReports(bool on) override { mouseReports.push_back(on); }

    std::string snapshot;
    std::vector<uint8_t> screen;
    std::vector<bool> mouseReports;

private:
    frontend::ScriptFrontEnd inner_;
    int looksLeft_ = 0;
};

struct PickerRun {
    int code = -1;
    std::string path;
    std::string shown;            // the dump while the picker showed, folder name hidden
    std::vector<uint8_t> screen;  // the same as cells
    std::vector<bool> mouseReports;
    bool screenRestored = false;

    // A row takes 160 bytes, a character and an attribute for each of 80 columns. Column 15 of row
    // 8 is at 7 * 160 + 14 * 2 = 1148, and its attribute is one byte further. If no snapshot was
    // taken the vector is empty and at() throws.
    uint8_t Char(int col, int row) const { return screen.at((row - 1) * 160 + (col - 1) * 2); }
    uint8_t Attr(int col, int row) const { return screen.at((row - 1) * 160 + (col - 1) * 2 + 1); }
    std::string Row(int row, int col, int count) const {
        std::string out;
        for (int c = col; c < col + count; ++c) out += static_cast<char>(Char(c, row));
        return out;
    }
};

// The picker started in dir on mask with these settings, over a screen of dots.
constexpr uint8_t kColourMode = 3, kMonochromeMode = 7;

// Plays one whole session of the picker and collects what the tests look at. A script that ends
// while the picker is open is closed by Esc, so such runs report a cancelled choice.
PickerRun RunPicker(const std::string& dir, const std::string& mask, const std::string& keys,
                    const PickerSettings& settings = {}, uint8_t videoMode = kColourMode) {
    testing_support::FreshMachine();
    machine::m.videoMode = videoMode;
    // Overwrites the global each time, so settings from an earlier run carry over only when a test
    // passes pickerSettings itself.
    pickerSettings = settings;
    std::string error;
    auto events = frontend::ParseScript(keys, error);
    EXPECT_TRUE(events) << error;
    SnapshotFrontEnd frontEnd(*events);
    machine::m.frontEnd = &frontEnd;
    // The dots give the screen known contents that differ from a cleared one, so screenRestored
    // tells a true restore from a mere clearing.
    for (int row = 1; row <= 25; ++row) WriteAt(std::string(80, '.'), row, 1, 0x07);
    std::vector<uint8_t> before(machine::WorkingScreen(), machine::WorkingScreen() + 4000);
    // The picker lists the current directory, so the run moves there and goes back before
    // returning; otherwise later tests would start from the wrong place.
    std::string old = dos::CurrentDirectory();
    EXPECT_TRUE(dos::ChangeDirectory(dir));
    PickerRun run;
    run.code = PickFile(mask, run.path);
    EXPECT_TRUE(dos::ChangeDirectory(old));
    run.shown = frontEnd.snapshot;
    run.screen = frontEnd.screen;
    run.mouseReports = frontEnd.mouseReports;
    run.screenRestored = std::equal(before.begin(), before.end(), machine::WorkingScreen());
    // The front end is a local object, so the machine must not keep a pointer to it after the
    // return.
    machine::m.frontEnd = nullptr;
    return run;
}

// Checks that the picker has cleaned up after itself: old screen back, simulated heap empty, mouse
// reports switched on and then off. The size is asserted first because the two lines below index
// the vector.
void ExpectPickerClosed(const PickerRun& run) {
    EXPECT_TRUE(run.screenRestored);
    EXPECT_EQ(machine::m.heapUsed, 0u);
    ASSERT_EQ(run.mouseReports.size(), 2u);
    EXPECT_TRUE(run.mouseReports[0]);
    EXPECT_FALSE(run.mouseReports[1]);
}

TEST(PickerScreens, DetailView) {
    std::string dir = SampleFolder();
    PickerRun run = RunPicker(dir, "*.*", "Down");
    testing_support::ExpectGolden("picker_detail_view", run.shown);
    // Five files match: "*.*" takes in readme, which has no dot, while directories are not
    // counted.
    EXPECT_EQ(run.Row(8, 15, 17), "Matching files: 5");
    EXPECT_EQ(run.Row(8, 48, 18), "Total bytes: 73130");
    EXPECT_EQ(run.Row(7, 15, 1), "\x11");  // the folder is too long for the line
    EXPECT_EQ(run.Row(11, 15, 12), "art         ");
    // The bar starts at column 14, one cell before the text, and the second entry is on row 11.
    EXPECT_EQ(run.Attr(14, 11), 0x30);  // the second entry carries the bar
    EXPECT_EQ(run.Attr(14, 10), 0x0E);  // ".." in the directory colour
    EXPECT_EQ(run.Row(16, 15, 51), "readme           120    Feb 02,1990     8:15a     A");
    EXPECT_EQ(run.code, kPickCancelled);
    EXPECT_EQ(run.path, "");
    ExpectPickerClosed(run);
}

TEST(PickerScreens, NameViewAndMouse) {
    std::string dir = SampleFolder();
    PickerSettings names;
    names.detail = false;
    // The name view has five entries to a row, each 14 columns wide, starting at column 5. From
    // entry 1, right twice gives 3, down adds 5 for 8, and left gives 7, which is readme.
    PickerRun run = RunPicker(dir, "*.*", "mouse:right mouse:right mouse:down mouse:left", names);
    testing_support::ExpectGolden("picker_name_view_mouse", run.shown);
    // Entry 7 (second row, second column) is current: right twice, down, left.
    EXPECT_EQ(run.Row(11, 19, 14), " readme       ");
    EXPECT_EQ(run.Attr(19, 11), 0x30);
    EXPECT_EQ(run.Attr(5, 10), 0x0E);
    ExpectPickerClosed(run);
}

TEST(PickerScreens, MouseButtonsChooseAndCancel) {
    std::string dir = SampleFolder();
    // Under "*.ANS" the list is "..", art, fonts, logo.ans, zeta.ans, so three steps down reach
    // logo.ans.
    PickerRun chosen = RunPicker(dir, "*.ANS", "mouse:down mouse:down mouse:down mouse:click-left");
    EXPECT_EQ(chosen.code, kPickChosen);
    EXPECT_EQ(chosen.path, dir + "logo.ans");
    PickerRun cancelled = RunPicker(dir, "*.ANS", "mouse:down mouse:click-right");
    EXPECT_EQ(cancelled.code, kPickCancelled);
    EXPECT_EQ(cancelled.path, "");
    ExpectPickerClosed(cancelled);
}

TEST(PickerScreens, SortBySizeDescending) {
    std::string dir = SampleFolder();
    PickerRun run = RunPicker(dir, "*.*", "Alt-S Alt-O");
    testing_support::ExpectGolden("picker_sort_size_descending", run.shown);
    // The sort covers directories too: big.bin takes the first row, where ".." stands in DOS
    // order.
    EXPECT_EQ(run.Row(10, 15, 12), "big.bin     ");
    EXPECT_EQ(run.Attr(14, 10), 0x30);  // the first of the reversed order is current
    EXPECT_EQ(pickerSettings.sortKey, kSortSize);
    EXPECT_FALSE(pickerSettings.ascending);
    std::string state = frontend::StateJson();
    // The state writes numbers in decimal, so 49 is the attribute 0x31.
    EXPECT_NE(state.find("\"picker\":{\"detail\":true,\"ascending\":false,\"sortKey\":4,"
                         "\"searchAttr\":49,\"zoomed\":false}"),
              std::string::npos)
        << state;
}

TEST(PickerScreens, ZoomedAndHelp) {
    std::string dir = SampleFolder();
    PickerRun zoomed = RunPicker(dir, "*.*", "Alt-Z End");
    testing_support::ExpectGolden("picker_zoomed", zoomed.shown);
    EXPECT_EQ(zoomed.Char(13, 25), 0xC0);  // the box reaches the last row
    EXPECT_TRUE(pickerSettings.zoomed);
    EXPECT_EQ(zoomed.Attr(14, 17), 0x30);  // the last of the 8 entries

    // Passes on the settings the zoomed run left in the global; that is why the help line says
    // "(Zoomed)".
    PickerRun help = RunPicker(dir, "*.*", "Alt-N F1", pickerSettings);
    testing_support::ExpectGolden("picker_help", help.shown);
    EXPECT_EQ(help.Row(18, 18, 44), " Current:  NAME in ASCENDING order (Zoomed) ");
    EXPECT_EQ(help.Attr(31, 5), 0x97);  // " press any key ... " blinks
    ExpectPickerClosed(help);
}

TEST(PickerScreens, DamagedSortKeyFallsBackToDosOrder) {
    std::string dir = SampleFolder();
    PickerSettings damaged;
    // 9 is not one of the sort keys. The picker must show DOS order and also store the corrected
    // key in the global settings.
    damaged.sortKey = 9;
    PickerRun run = RunPicker(dir, "*.*", "F1", damaged);
    EXPECT_EQ(run.Row(18, 17, 47), " Current:  DOS in ASCENDING order (not zoomed) ");
    EXPECT_EQ(pickerSettings.sortKey, kSortDos);
}

TEST(PickerScreens, DescriptionModeShowsTitles) {
    std::string dir = SampleFolder() + "fonts/";
    WriteFile(dir + "plain", "\x05Plain");
    PickerSettings titles;
    titles.descriptionMode = true;
    titles.searchAttr = 0x21;
    // The list holds plain on row 10 and thick.set on row 11. Down moves the bar to row 11, so row
    // 10 shows its normal colour; the next run, without keys, leaves the bar on row 10 and shows
    // the colour of the title.
    PickerRun run = RunPicker(dir, "*.*", "Down", titles);
    EXPECT_EQ(run.Row(10, 14, 22), " plain              6 ");
    EXPECT_EQ(run.Attr(15, 10), 0x0F);  // listed by its name: never opened
    EXPECT_EQ(run.Row(11, 14, 22), " Thick                ");
    EXPECT_EQ(run.Attr(15, 11), 0x30);
    PickerRun shown = RunPicker(dir, "*.*", "", titles);
    EXPECT_EQ(shown.Attr(15, 11), 0x03);  // the description colour
    PickerRun mono = RunPicker(dir, "*.*", "", titles, kMonochromeMode);
    EXPECT_EQ(mono.Attr(15, 11), 0x07);  // light grey on a monochrome display
    EXPECT_EQ(mono.Attr(15, 10), 0x70);
    EXPECT_EQ(mono.Attr(13, 5), 0x0F);
}

TEST(PickerScreens, ScrollingKeepsTheBarInTheWindow) {
    std::string dir = FreshTempDir() + "/";
    // Numbers from 101 keep the names equally long, so their alphabetical order is also their
    // numeric order.
    for (int i = 1; i <= 30; ++i) WriteFile(dir + "f" + std::to_string(100 + i) + ".bin", "x");
    struct MoveCase {
        const char* keys;
        const char* topEntry;  // shown on the first list row
        int barRow;
    };
    PickerSettings filesOnly;
    filesOnly.searchAttr = 0x21;
    // The window shows 8 rows, 10 to 17. With 30 files the last window starts at 30 - 8 + 1 = 23,
    // hence f123. Paging moves window and bar by 8 and stops at that limit, while single steps
    // scroll only when the bar would leave the window.
    const MoveCase cases[] = {
        {"End", "f123.bin", 17},
        {"PgDn", "f109.bin", 10},  // 30 files, window of 8: a page on
        {"PgDn PgDn PgDn PgDn", "f123.bin", 17},
        {"End PgUp", "f115.bin", 17},
        {"Down Down Down Down Down Down Down Down", "f102.bin", 17},
        {"End Ctrl-Home", "f101.bin", 10},
        {"End Up Up Up Up Up Up Up Up", "f122.bin", 10},
    };
    for (const MoveCase& c : cases) {
        PickerRun run = RunPicker(dir, "*.BIN", c.keys, filesOnly);
        EXPECT_EQ(run.Row(10, 15, 8), c.topEntry) << c.keys;
        EXPECT_EQ(run.Attr(14, c.barRow), 0x30) << c.keys;
    }
}

// The name view moves its window by rows, anchors it to the end so that its last row holds the
// last entry, and keeps it through zooming and switching views.
TEST(PickerScreens, NameViewWindowFollowsTheKeys) {
    std::string dir = FreshTempDir() + "/";
    for (int i = 1; i <= 57; ++i)
        WriteFile(dir + (i < 10 ? "n0" : "n") + std::to_string(i) + ".ans", "");
    PickerSettings filesOnly;
    filesOnly.searchAttr = 0x21;
    struct WindowCase {
        const char* keys;
        int topCol;            // the first list row's first entry starts here
        const char* topEntry;  // and is this one
        int barCol, barRow;
    };
    // The 57 files fill 12 rows of five, and the window shows 8 of them. Anchored to the end it
    // skips 4 rows, 20 entries, and starts at n21. A page is 40 entries: PgDn goes from 1 to 41,
    // the first entry of the fifth visible row, which is row 14. Ctrl-End goes to entry 57, the
    // second in its row, so the bar is at column 19.
    const WindowCase cases[] = {
        {"Space PgDn", 6, "n21", 5, 14},  // past the end: anchored, the bar in the window
        {"Space Ctrl-End", 6, "n21", 19, 17},
        {"Space Ctrl-End PgUp", 6, "n01", 19, 13},
        {"Space End", 6, "n01", 61, 10},
        {"PgDn PgDn Space", 6, "n01", 19, 13},  // the page that holds entry 17
        {"Space Alt-Z PgDn", 6, "n01", 19, 21},
        {"Space Ctrl-End Alt-Z Alt-Z", 6, "n21", 19, 17},
        {"Space Alt-Z Ctrl-End Alt-Z", 6, "n01", 61, 17},  // the bar kept in the shorter box
        {"Space mouse:right mouse:right mouse:down mouse:left", 6, "n01", 19, 11},
        {"Space Ctrl-End Space", 15, "n50", 14, 17},
        {"Space PgDn PgDn Home", 6, "n21", 5, 17},
    };
    for (const WindowCase& c : cases) {
        PickerRun run = RunPicker(dir, "*.ANS", c.keys, filesOnly);
        EXPECT_EQ(run.Row(10, c.topCol, 3), c.topEntry) << c.keys;
        EXPECT_EQ(run.Attr(c.barCol, c.barRow), 0x30) << c.keys;
        // The bar is 14 cells wide, so its last cell is 13 columns after its first.
        EXPECT_EQ(run.Attr(c.barCol + 13, c.barRow), 0x30) << c.keys;
        EXPECT_NE(run.Attr(c.barCol - 1, c.barRow), 0x30) << c.keys;  // the bar starts there
    }
}

TEST(PickerChoice, EnterOnFilesAndDirectories) {
    std::string dir = SampleFolder();
    struct ChoiceCase {
        const char* keys;
        int code;
        std::string path;
    };
    // Five steps down from ".." pass art, fonts, alpha.txt and big.bin to logo.ans. Enter on a
    // directory opens it with the bar on its first entry, and through ".." the way leads up and
    // back in. Typed names come back in capitals and need not exist; without a path they get the
    // current folder in front.
    const ChoiceCase cases[] = {
        {"Down Down Down Down Down Enter", kPickChosen, dir + "logo.ans"},
        {"Down Down Enter Down Enter", kPickChosen, dir + "fonts/thick.set"},
        {"Enter Down Enter Down Down Down Down Down Enter", kPickChosen, dir + "logo.ans"},
        {"Esc", kPickCancelled, ""},
        {"\"new.bin\" Enter", kPickChosen, dir + "NEW.BIN"},
        {"\"x\" Esc Down Down Down Down Down Enter", kPickChosen, dir + "logo.ans"},  // no change
        {"\"/elsewhere/f.bin\" Enter", kPickChosen, "/ELSEWHERE/F.BIN"},
    };
    for (const ChoiceCase& c : cases) {
        PickerRun run = RunPicker(dir, "*.*", c.keys);
        EXPECT_EQ(run.code, c.code) << c.keys;
        EXPECT_EQ(run.path, c.path) << c.keys;
    }
}

TEST(PickerChoice, TypedMasksListAgain) {
    std::string dir = SampleFolder();
    // The first run starts with only the two .ans files, so a count of 5 shows that the typed
    // drive replaced the mask as well.
    PickerRun run = RunPicker(dir, "*.ANS", "\"B:\" Enter");
    EXPECT_EQ(run.Row(8, 15, 17), "Matching files: 5");  // all files: "B:*.*"
    PickerRun typed = RunPicker(dir, "*.*", "\"*.a\" Ins \"ns\" Enter");
    testing_support::ExpectGolden("picker_typed_mask", typed.shown);
    EXPECT_EQ(typed.Row(8, 15, 17), "Matching files: 2");
    // After two steps left the cursor stands on the b, and with Ins pressed the x goes in before
    // it without overwriting: AXBC. The field shows capitals, and the next cell holds its filler
    // character.
    PickerRun field = RunPicker(dir, "*.*", "\"abc\" Left Left Ins \"x\"");
    testing_support::ExpectGolden("picker_filename_prompt", field.shown);
    EXPECT_EQ(field.Row(6, 14, 5), "AXBC\xFA");
    EXPECT_EQ(field.Attr(14, 6), 0x70);
}

TEST(PickerChoice, NoFilesPrompt) {
    std::string dir = SampleFolder();
    PickerSettings noDirs;
    noDirs.searchAttr = 0x21;
    PickerRun shown = RunPicker(dir, "*.PAS", "", noDirs);
    testing_support::ExpectGolden("picker_no_files", shown.shown);
    EXPECT_EQ(shown.code, kPickNothingEntered);  // the Esc that ended the run
    ExpectPickerClosed(shown);

    struct NoFilesCase {
        const char* keys;
        int code;
        std::string path;
    };
    // A bare name gets the current folder in front. A mask lists again; as directories are off,
    // the first entry is then logo.ans, and the second Enter takes it.
    const NoFilesCase cases[] = {
        {"Enter", kPickNothingEntered, ""},
        {"\"mine.pas\" Enter", kPickChosen, dir + "MINE.PAS"},
        {"\"/other/x.pas\" Enter", kPickChosen, "/OTHER/X.PAS"},  // a path is taken as it is
        {"\"*.ans\" Enter Enter", kPickChosen, dir + "logo.ans"},
    };
    for (const NoFilesCase& c : cases) {
        PickerRun run = RunPicker(dir, "*.PAS", c.keys, noDirs);
        EXPECT_EQ(run.code, c.code) << c.keys;
        EXPECT_EQ(run.path, c.path) << c.keys;
    }
    // Alt-C switches the directories off, so an empty folder's listing is empty.
    PickerRun altC = RunPicker(dir, "*.PAS", "Alt-C Esc");
    EXPECT_EQ(altC.code, kPickNothingEntered);
    EXPECT_EQ(pickerSettings.searchAttr, 0x21);
}

TEST(PickerFailures, MemoryAndDirectory) {
    std::string dir = SampleFolder();
    testing_support::FreshMachine();
    // One byte less than the 4000 needed to save the screen, so the picker fails before it lists
    // anything.
    machine::m.heapLimit = 3999;
    std::string path;
    EXPECT_EQ(PickFile("*.*", path), kPickNoMemory);
    machine::m.heapLimit = 4000 + 3 * kEntryBytes;  // the screen, then not all entries
    std::string old = dos::CurrentDirectory();
    ASSERT_TRUE(dos::ChangeDirectory(dir));
    EXPECT_EQ(PickFile("*.*", path), kPickNoMemory);
    // A failure halfway must still release both the saved screen and the entries already read.
    EXPECT_EQ(machine::m.heapUsed, 0u);

    std::string gone = FreshTempDir() + "/gone";
    fs::create_directory(gone);
    // The directory is removed while it is the current one, so the picker finds itself in a place
    // that no longer exists.
    ASSERT_TRUE(dos::ChangeDirectory(gone));
    fs::remove(gone);
    EXPECT_EQ(PickFile("*.*", path), kPickNoDirectory);
    EXPECT_EQ(path, "");
    // Leaves the removed directory, which would otherwise stay current for the tests that follow.
    ASSERT_TRUE(dos::ChangeDirectory(old));
}

TEST(PickerKeys, ReaderCodes) {
    testing_support::ListFrontEnd& frontEnd = testing_support::FreshMachine();
    struct CodeCase {
        uint16_t keyWord;
        uint8_t code;
    };
    // A key word with a low byte is that character. With a low byte of zero, the code is the scan
    // code plus 128: 0x48 is 72 and gives 200. 0x84 would give 260, too large for a byte, and has
    // the code 138 of its own.
    const CodeCase cases[] = {
        {0x1E61, 'a'}, {0x4800, 200}, {0x5000, 208}, {0x4700, 199}, {0x7700, 247}, {0x7500, 245},
        {0x3B00, 187}, {0x2000, 160}, {0x3200, 178}, {0x1000, 144}, {0x8400, 138}, {0x5300, 211},
    };
    for (const CodeCase& c : cases) frontEnd.keys.push_back(c.keyWord);
    for (const CodeCase& c : cases) EXPECT_EQ(ReadPickerKey(), c.code) << std::hex << c.keyWord;
    // One call must read past both skipped words and return the Enter behind them.
    frontEnd.keys = {0x0100 /* Alt-Esc: skipped */, 0x4C00 /* keypad 5: skipped */, 0x1C0D};
    EXPECT_EQ(ReadPickerKey(), 13);
}

}  // namespace
}  // namespace ui
