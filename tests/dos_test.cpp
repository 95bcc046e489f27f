/*
 * Checks the DOS-style file layer against real files in fresh temporary folders: masks, name
 * resolution, reading, safe replacement, searches, environment and directories. Most tests walk a
 * table of cases and build a folder whose entries the expected results describe. Some change state
 * that belongs to the whole process, such as the current directory, environment variables or the
 * file size limit, and have to put it back before the next test runs.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "tests/harness.h"

namespace dos {
namespace {

using testing_support::FreshTempDir;
using testing_support::ReadFile;
using testing_support::SetModificationTime;
using testing_support::WriteFile;

namespace fs = std::filesystem;

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

// Name and extension are matched apart, each as if padded. So "A?" takes "a", where "?" meets
// padding, but "L?GO" rejects "lgo": there "?" uses up the "g" and the mask's "G" meets "o". "*."
// asks for an empty extension, which "readme" has.
const MaskCase kMaskCases[] = {
    {"*.*", "logo.ans", true},
    {"*.*", "README", true},  // with or without a dot
    {"*.*", ".hidden", true},
    {"*.*", "..", true},
    {"*.BIN", "logo.bin", true},
    {"*.BIN", "LOGO.BIN", true},  // case-insensitive
    {"*.BIN", "logo.ans", false},
    {"*.BIN", "a.b.bin", true},  // the last dot starts the extension
    {"*.BIN", "bin", false},
    {"*.BIN", "..", false},
    {"LOGO.*", "logo.ans", true},
    {"LOGO.*", "logo", true},
    {"LOGO.*", "logos.ans", false},
    {"L?GO.ANS", "lago.ans", true},
    {"L?GO.ANS", "lgo.ans", false},
    {"A?.BIN", "a.bin", true},  // "?" matches the padding
    {"A?.BIN", "ab.bin", true},
    {"A?.BIN", "abc.bin", false},
    {"*", "readme", true},
    {"*", "readme.txt", false},  // no dot: no extension
    {"*.", "readme", true},
    {"*.A*", "x.ans", true},
    {"*.A*", "x.bin", false},
    {"X*Y.*", "xabcy.txt", true},
};

TEST(DosMasks, MatchTheDosWay) {
    for (const MaskCase& c : kMaskCases)
        EXPECT_EQ(MatchMask(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

// Masks with many stars, against long names: each is one pass over the name, never a search.
struct LongMaskCase {
    const char* mask;
    std::string name;
    bool matches;
};
// With 64 times "a" and no "b", a matcher that retried every split between the stars would take
// far too long before it could say no. In "xabyba" the first "AB" takes positions 1 and 2, and the
// rest, "yba", holds no second one. "*?B" rejects "b" because "?" needs a character before the
// "B".
const LongMaskCase kStarMaskCases[] = {
    {"*A*A*A*A*A*A*A*A*B", std::string(64, 'a'), false},
    {"*A*A*A*A*A*A*A*A*B", std::string(63, 'a') + "b", true},
    {"*A*A*A*A*A*A*A*A*B.*", std::string(64, 'a') + ".ans", false},
    {"*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*X", std::string(64, 'y'), false},
    {"**********", "", true},
    {"*?", "", true},  // "?" matches the padding after the end too
    {"?*", "a", true},
    {"*AB*AB", "xabyab", true},
    {"*AB*AB", "xabyba", false},
    {"A*B*C", "aXbYc", true},
    {"A*B*C", "acb", false},
    {"*?B", "ab", true},
    {"*?B", "b", false},
};

TEST(DosMasks, ManyStarsMatchInOnePass) {
    for (const LongMaskCase& c : kStarMaskCases)
        EXPECT_EQ(MatchMask(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

// ExtensionDot looks at the last component only but counts from the start of the whole string: in
// "../IN.ANS" it skips the two dots of the folder and gives 5. In "~/v0.1/logo" the one dot
// belongs to a folder, so there is none.
TEST(DosNames, LastComponentAndExtensionDot) {
    EXPECT_EQ(LastComponent("dir/v0.1/logo.bin"), "logo.bin");
    EXPECT_EQ(LastComponent("logo.bin"), "logo.bin");
    EXPECT_EQ(LastComponent("dir/"), "");
    EXPECT_EQ(ExtensionDot("./x.ans"), 3u);
    EXPECT_EQ(ExtensionDot("../IN.ANS"), 5u);
    EXPECT_EQ(ExtensionDot("~/v0.1/logo"), std::string::npos);
    EXPECT_EQ(ExtensionDot("a.b.c"), 1u);
}

// A folder with mixed-case names for the resolution cases.
std::string ResolutionFolder() {
    // The pairs twin.txt/TWIN.txt and Exact.txt/exact.TXT differ in case alone, so these cases
    // need a host file system that keeps such names apart.
    std::string dir = FreshTempDir();
    fs::create_directories(dir + "/Art/Sub");
    WriteFile(dir + "/Art/logo.ans", "x");
    WriteFile(dir + "/Art/Sub/Deep.bin", "x");
    WriteFile(dir + "/twin.txt", "x");
    WriteFile(dir + "/TWIN.txt", "x");
    WriteFile(dir + "/Exact.txt", "x");
    WriteFile(dir + "/exact.TXT", "x");
    return dir;
}

struct ResolveCase {
    const char* typed;
    const char* resolved;
};

const ResolveCase kResolveCases[] = {
    {"ART/LOGO.ANS", "Art/logo.ans"},  // each part resolves
    {"art/sub/deep.BIN", "Art/Sub/Deep.bin"},
    {"Art/logo.ans", "Art/logo.ans"},  // as written
    {"ART/NEW.ANS", "Art/NEW.ANS"},    // a new name keeps its spelling
    {"Twin.TXT", "Twin.TXT"},          // two matches: nothing is chosen
    {"Exact.txt", "Exact.txt"},        // existing as written wins over a second match
    {"NONE/LOGO.ANS", "NONE/LOGO.ANS"},
    {"ART/", "Art/"},
};

TEST(DosNames, ResolveEachPartCaseInsensitively) {
    std::string dir = ResolutionFolder();
    // The temporary folder's own path goes in as part of the typed name and has to come back
    // unchanged.
    for (const ResolveCase& c : kResolveCases) {
        EXPECT_EQ(ResolveName(dir + "/" + c.typed), dir + "/" + c.resolved) << c.typed;
    }
    // Relative names resolve against the current directory.
    std::string old = CurrentDirectory();
    // The current directory is shared by the whole process. The checks up to the change back are
    // EXPECTs, so that a failing one still lets the old directory be restored.
    ASSERT_TRUE(ChangeDirectory(dir));
    EXPECT_EQ(ResolveName("ART/LOGO.ANS"), "Art/logo.ans");
    EXPECT_TRUE(Exists("art/sub/DEEP.BIN"));
    EXPECT_FALSE(Exists("TWIN.TXT2"));
    ASSERT_TRUE(ChangeDirectory(old));
}

TEST(DosFiles, OpenReadsOnlyRegularFiles) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/data.bin", "hello");
    // Opening a pipe that has no writer normally blocks, so an Open that did not guard against
    // pipes would hang here instead of failing.
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    fs::create_directory(dir + "/folder");
    File f;
    ASSERT_TRUE(Open(dir + "/DATA.BIN", f));
    EXPECT_EQ(Size(f), 5);
    char buf[8] = {};
    // Eight bytes are asked for and five come back: a short read at the end of the file is no
    // error, and the next read gives 0. The zeroed buffer ends the string after "hello".
    EXPECT_EQ(Read(f, buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf), "hello");
    EXPECT_EQ(Read(f, buf, sizeof buf), 0);
    EXPECT_TRUE(Seek(f, 1));
    EXPECT_EQ(Read(f, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "el");
    EXPECT_TRUE(Close(f));
    for (const char* name : {"pipe", "folder", "missing"}) EXPECT_FALSE(Open(dir + "/" + name, f));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadWholeFile(dir + "/pipe", bytes));
    EXPECT_TRUE(ReadWholeFile(dir + "/data.bin", bytes));
    EXPECT_EQ(bytes.size(), 5u);
}

// Counts folders as well as files; the iterator leaves out "." and "..". A temporary file left
// behind shows up as one entry too many.
size_t FileCount(const std::string& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// Create writes to a temporary file, and only Close puts it in place of the old one. Typing
// LOGO.ANS for an existing logo.ans must replace that file, not add a second one beside it.
TEST(DosFiles, CreateReplacesOnlyWhenClosed) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/logo.ans", "old");
    File f;
    ASSERT_TRUE(Create(dir + "/LOGO.ANS", f));
    EXPECT_TRUE(Write(f, std::string("new text")));
    EXPECT_EQ(ReadFile(dir + "/logo.ans"), "old");  // still there while writing
    EXPECT_EQ(FileCount(dir), 2u);                  // the temporary file beside it
    ASSERT_TRUE(Close(f));
    EXPECT_EQ(ReadFile(dir + "/logo.ans"), "new text");  // replaced under its host name
    EXPECT_FALSE(fs::exists(dir + "/LOGO.ANS"));
    EXPECT_EQ(FileCount(dir), 1u);

    ASSERT_TRUE(Create(dir + "/NEW.BIN", f));  // a new file keeps the program's spelling
    EXPECT_TRUE(Write(f, "ab", 2));
    ASSERT_TRUE(Close(f));
    EXPECT_EQ(ReadFile(dir + "/NEW.BIN"), "ab");
}

TEST(DosFiles, AbandonAndFailedWritesKeepTheOldFile) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/keep.bin", "old");
    File f;
    ASSERT_TRUE(Create(dir + "/keep.bin", f));
    Write(f, std::string("half"));
    Abandon(f);
    EXPECT_EQ(ReadFile(dir + "/keep.bin"), "old");
    EXPECT_EQ(FileCount(dir), 1u);

    // A write that the host refuses (file size limit) fails the whole save.
    ASSERT_TRUE(Create(dir + "/keep.bin", f));
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered, because a process may raise that again without privileges.
    // With 4 bytes allowed, the 12 bytes of "far too long" cannot all be written.
    struct rlimit small = saved;
    small.rlim_cur = 4;
    // The default action of SIGXFSZ ends the process. When it is ignored, the write returns an
    // error that the File can record.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = Write(f, std::string("far too long"));
    // Limit and handler go back before any check, so that a failure message written to a file is
    // not cut by the limit itself.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_TRUE(f.failed);
    EXPECT_FALSE(Write(f, std::string("x")));  // nothing more is written after a failure
    // Close has to report the earlier failure and drop the partial file; the old contents and the
    // count of 1 below confirm it.
    EXPECT_FALSE(Close(f));
    EXPECT_EQ(ReadFile(dir + "/keep.bin"), "old");
    EXPECT_EQ(FileCount(dir), 1u);
}

// None of these may leave the File open: a folder cannot be replaced, a missing parent is not
// made, and an empty name is no file.
TEST(DosFiles, CreateRefusesDirectoriesAndMissingFolders) {
    std::string dir = FreshTempDir();
    fs::create_directory(dir + "/folder");
    File f;
    EXPECT_FALSE(Create(dir + "/folder", f));
    EXPECT_FALSE(Create(dir + "/nowhere/x.bin", f));
    EXPECT_FALSE(Create("", f));
}

TEST(DosFiles, ExistsAndDelete) {
    std::string dir = FreshTempDir();
    WriteFile(dir + "/gone.txt", "x");
    fs::create_directory(dir + "/folder");
    EXPECT_TRUE(Exists(dir + "/GONE.TXT"));
    EXPECT_TRUE(Exists(dir + "/FOLDER"));
    EXPECT_FALSE(Delete(dir + "/folder"));
    EXPECT_TRUE(Delete(dir + "/Gone.Txt"));
    EXPECT_FALSE(Exists(dir + "/gone.txt"));
}

struct DateCase {
    int year, month, day, hour, minute, second;
    uint16_t date, time;
};

// The packed year counts from 1980 in seven bits, so the last one is 1980 + 127 = 2107. 1975
// becomes the first day at time 0, and 2150 the last day at 23:59:58, the largest time that
// two-second units can hold. For the year 2000, 20 goes above the month and 59 seconds become 29.
const DateCase kDateCases[] = {
    {1993, 3, 5, 14, 7, 0, PackDate(1993, 3, 5), PackTime(14, 7, 0)},
    {2000, 1, 1, 0, 0, 59, (20 << 9) | (1 << 5) | 1, 29},  // seconds in units of two
    {1975, 6, 1, 12, 0, 0, PackDate(1980, 1, 1), 0},       // before 1980
    {2150, 6, 1, 12, 0, 0, PackDate(2107, 12, 31), PackTime(23, 59, 58)},
};

TEST(DosSearch, DatesArePackedInLocalTimeAndClamped) {
    std::string dir = FreshTempDir();
    for (const DateCase& c : kDateCases) {
        std::string path = dir + "/dated.bin";
        WriteFile(path, "x");
        // Set after the write, which would otherwise stamp the file with the present time. The
        // same file is reused for each case, so the search has one match.
        SetModificationTime(path, c.year, c.month, c.day, c.hour, c.minute, c.second);
        FindState state;
        FindEntry entry;
        ASSERT_TRUE(FindFirst(dir + "/*.BIN", 0, state, entry));
        EXPECT_EQ(entry.date, c.date) << c.year;
        EXPECT_EQ(entry.time, c.time) << c.year;
    }
    EXPECT_EQ(PackDate(1993, 3, 5), (13 << 9) | (3 << 5) | 5);
    EXPECT_EQ(PackTime(14, 7, 30), (14 << 11) | (7 << 5) | 15);
}

// The folder for the search cases: every kind of entry.
std::string SearchFolder() {
    // Names with a leading dot are the hidden ones, locked.bin has no write permission, and the
    // pipe stands for an entry that is neither file nor folder. The sizes 4, 2 and 1 tell the
    // files apart in the attribute test.
    std::string dir = FreshTempDir();
    WriteFile(dir + "/plain.bin", "1234");
    WriteFile(dir + "/locked.bin", "12");
    chmod((dir + "/locked.bin").c_str(), 0444);
    WriteFile(dir + "/.secret.bin", "1");
    fs::create_directory(dir + "/sub.bin");
    fs::create_directory(dir + "/.cache");
    mkfifo((dir + "/pipe.bin").c_str(), 0600);
    return dir;
}

// Joins the names in the order the search gives them, each followed by a space. The expected
// strings are sorted, so they also check that order, which a host folder listing does not promise.
std::string Found(const std::string& pathMask, uint8_t attrMask) {
    std::string out;
    FindState state;
    FindEntry entry;
    for (bool ok = FindFirst(pathMask, attrMask, state, entry); ok; ok = FindNext(state, entry))
        out += entry.name + " ";
    return out;
}

TEST(DosSearch, AttributesOfEachKindOfEntry) {
    std::string dir = SearchFolder();
    FindState state;
    FindEntry entry;
    std::map<std::string, FindEntry> byName;
    for (bool ok = FindFirst(dir + "/*.*", 0x37, state, entry); ok; ok = FindNext(state, entry))
        byName[entry.name] = entry;
    struct AttrCase {
        const char* name;
        uint8_t attr;
        uint32_t size;
    };
    // The read-only bit is expected only where this process really cannot write the file, so for
    // root the mode 0444 does not set it.
    const bool root = geteuid() == 0;  // root can write anything
    const AttrCase cases[] = {
        {".", kDirectory, 0},
        {"..", kDirectory, 0},
        {"plain.bin", kArchive, 4},
        {"locked.bin", static_cast<uint8_t>(root ? kArchive : kArchive | kReadOnly), 2},
        {".secret.bin", kArchive | kHidden, 1},
        {"sub.bin", kDirectory, 0},
        {".cache", kDirectory | kHidden, 0},
        {"pipe.bin", kArchive, 0},
    };
    // The equal count rules out unexpected entries, and the loop then looks for each expected one.
    // It asks count() first, since the map's [] would quietly add a missing name.
    EXPECT_EQ(byName.size(), std::size(cases));
    for (const AttrCase& c : cases) {
        ASSERT_TRUE(byName.count(c.name)) << c.name;
        EXPECT_EQ(byName[c.name].attr, c.attr) << c.name;
        EXPECT_EQ(byName[c.name].size, c.size) << c.name;
    }
}

TEST(DosSearch, AttributeMasksSelectEntries) {
    std::string dir = SearchFolder();
    struct FindCase {
        const char* mask;
        uint8_t attr;
        const char* names;
    };
    // The mask adds kinds of entries and never takes normal files away: locked.bin is found even
    // with 0. An entry with two special bits needs both, so .cache is missing under kDirectory
    // alone and appears with kDirectory | kHidden.
    const FindCase cases[] = {
        {"*.BIN", 0, "locked.bin pipe.bin plain.bin "},  // normal files always
        {"*.BIN", kReadOnly | kArchive, "locked.bin pipe.bin plain.bin "},
        {"*.BIN", kHidden, ".secret.bin locked.bin pipe.bin plain.bin "},
        {"*.BIN", kDirectory, "locked.bin pipe.bin plain.bin sub.bin "},
        {"*.*", kDirectory, ". .. locked.bin pipe.bin plain.bin sub.bin "},
        {"*.*", kDirectory | kHidden,
         ". .. .cache .secret.bin locked.bin pipe.bin plain.bin sub.bin "},
        {"P*.*", 0, "pipe.bin plain.bin "},
        {"*.ANS", 0x37, ""},
    };
    for (const FindCase& c : cases) EXPECT_EQ(Found(dir + "/" + c.mask, c.attr), c.names) << c.mask;
    EXPECT_EQ(Found(dir + "/", 0), "locked.bin pipe.bin plain.bin ");  // a folder: all files
    EXPECT_EQ(Found(dir + "/missing/*.*", 0x37), "");
    FindState state;
    FindEntry entry;
    EXPECT_FALSE(FindFirst(dir + "/*.ANS", 0, state, entry));
}

// Only the folder is looked up by its other spelling; the entry comes back with the host's own,
// "big.SET".
TEST(DosSearch, FolderPartResolvesCaseInsensitively) {
    std::string dir = FreshTempDir();
    fs::create_directory(dir + "/Fonts");
    WriteFile(dir + "/Fonts/big.SET", "x");
    EXPECT_EQ(Found(dir + "/FONTS/*.SET", 0), "big.SET ");
}

// Sets an environment variable for one test and puts it back afterwards.
struct EnvValue {
    std::string name;
    // Tells an unset variable from an empty one, which old alone cannot, so that an unset one is
    // unset again.
    bool had;
    std::string old;
    // The members are set in the order they are declared, before the body runs, so had and old
    // hold the state before the change. A null value unsets the variable.
    EnvValue(const char* n, const char* value) : name(n), had(std::getenv(n)), old(GetEnv(n)) {
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvValue() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// COMSPEC comes first, then SHELL, then /bin/sh. The last case shows that an empty COMSPEC counts
// as not set.
TEST(DosEnvironment, CommandInterpreterFallsBack) {
    {
        EnvValue comspec("COMSPEC", "/bin/dash"), shell("SHELL", "/bin/bash");
        EXPECT_EQ(CommandInterpreter(), "/bin/dash");
    }
    {
        EnvValue comspec("COMSPEC", nullptr), shell("SHELL", "/bin/bash");
        EXPECT_EQ(CommandInterpreter(), "/bin/bash");
    }
    {
        EnvValue comspec("COMSPEC", ""), shell("SHELL", nullptr);
        EXPECT_EQ(CommandInterpreter(), "/bin/sh");
    }
}

TEST(DosEnvironment, ProgramDirectoryFromKlim) {
    EnvValue klim("KLIM", "/some/where");
    EXPECT_EQ(ProgramDirectory(), "/some/where/");
    // Set directly, because klim already holds the value from before the test and will restore it.
    // A slash that is already there must not be doubled.
    setenv("KLIM", "/some/where/", 1);
    EXPECT_EQ(ProgramDirectory(), "/some/where/");
}

TEST(DosEnvironment, ProgramDirectoryIsMadeAndFilledOnFirstUse) {
    std::string dir = FreshTempDir();
    // An empty KLIM makes the program choose its own folder, and XDG_CONFIG_HOME points that into
    // the temporary folder, so the test never touches the real user's settings.
    EnvValue klim("KLIM", ""), config("XDG_CONFIG_HOME", (dir + "/config").c_str());
    std::string made = ProgramDirectory();
    EXPECT_EQ(made, dir + "/config/klim/");
    EXPECT_TRUE(fs::is_directory(made));
    // Every shipped font set and pattern is there.
    for (const auto& shipped : fs::directory_iterator(KLIM_DATA_DIR)) {
        std::string name = shipped.path().filename().string();
        if (MatchMask("*.SET", name) || MatchMask("*.PAT", name)) {
            EXPECT_TRUE(fs::exists(made + name)) << name;
        }
    }
    // Compares both sides, so the test also holds where no examples folder is shipped.
    EXPECT_EQ(fs::is_directory(made + "examples"),
              fs::is_directory(std::string(KLIM_DATA_DIR) + "/examples"));
    // A user's file is never overwritten.
    WriteFile(made + "mine.pat", "user");
    EXPECT_EQ(ProgramDirectory(), made);
    EXPECT_EQ(ReadFile(made + "mine.pat"), "user");

    // With no XDG_CONFIG_HOME the folder goes under HOME. This is a second guard on the same
    // variable; it is destroyed first and puts back the test's value, and then config restores the
    // one from before the test.
    EnvValue noConfig("XDG_CONFIG_HOME", nullptr), home("HOME", dir.c_str());
    EXPECT_EQ(ProgramDirectory(), dir + "/.config/klim/");
    EXPECT_TRUE(fs::is_directory(dir + "/.config/klim"));
}

// The test program lies in the build folder, as klim does: its data is the shipped data.
TEST(DosEnvironment, DataDirectoryIsFoundBesideTheProgram) {
    // canonical() resolves links and ".." parts, so the two paths can be compared as text.
    EXPECT_EQ(DataDirectory(), fs::canonical(KLIM_DATA_DIR).string());
}

TEST(DosDirectories, ChangeAndReadTheCurrentDirectory) {
    std::string dir = FreshTempDir();
    fs::create_directory(dir + "/Work");
    std::string old = CurrentDirectory();
    ASSERT_TRUE(ChangeDirectory(dir + "/WORK"));
    // Typed as WORK, the folder is reported under its host name Work, and with links resolved, as
    // the temporary folder may lie behind one.
    EXPECT_EQ(CurrentDirectory(), fs::canonical(dir + "/Work").string());
    EXPECT_FALSE(ChangeDirectory(dir + "/none"));
    ASSERT_TRUE(ChangeDirectory("/"));
    EXPECT_EQ(CurrentDirectory(), "/");
    ASSERT_TRUE(ChangeDirectory(old));
}

}  // namespace
}  // namespace dos
