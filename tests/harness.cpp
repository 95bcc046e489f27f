/*
 * Gives the tests two ways to drive the editor: as a child process fed a key script, and in
 * process through a front end that hands out keys from a list. A scripted run gets its own
 * temporary folder, leaves its screen, text, state and errors there as files, and is read back
 * into one ScriptRun for the checks. In-process runs share static front ends and the global
 * machine, so a reset comes before each use. Temporary folders are recorded in one list and
 * removed at exit unless KLIM_KEEP_TEMP is set.
 */
#include "tests/harness.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/session.h"
#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// The exit handler is registered after dirs is constructed, so it runs before dirs is destroyed
// and can still walk the list.
std::vector<std::string>& TempDirs() {
    static std::vector<std::string> dirs;
    static const bool cleanup = [] {
        std::atexit([] {
            if (std::getenv("KLIM_KEEP_TEMP")) return;
            for (const std::string& d : TempDirs()) {
                std::error_code ec;
                // The error_code form keeps a failed removal from throwing out of the exit
                // handler, which would terminate the program.
                fs::remove_all(d, ec);
            }
        });
        return true;
    }();
    (void)cleanup;
    return dirs;
}

// Inside single quotes the shell treats every character literally except the quote itself, so that
// one closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

std::string FreshTempDir() {
    std::string pattern = (fs::temp_directory_path() / "klim-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    TempDirs().push_back(made);
    return made;
}

namespace {

// Every test starts in a fresh folder that is also its program directory, so no test sees
// another's files or configuration.
class FreshFolderPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::string dir = FreshTempDir();
        setenv("KLIM", dir.c_str(), 1);
        if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
    }
};

// Initialising this constant registers the listener without any call from a test; the listener
// list takes ownership of the object.
const bool kFreshFolders = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFolderPerTest);
    return true;
}();

}  // namespace

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void SetModificationTime(const std::string& path, int year, int month, int day, int hour,
                         int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    std::time_t when = std::mktime(&t);
    struct timeval times[2] = {{when, 0}, {when, 0}};
    utimes(path.c_str(), times);
}

// Columns past 80 are cut off, so the result can be shorter than count: col 75 with count 10 gives
// six characters.
std::string ScriptRun::Row(int row, int col, int count) const {
    std::string out;
    for (int c = col; c < col + count && c <= 80; ++c) out += static_cast<char>(Char(c, row));
    return out;
}

// This is a forward text search, not a JSON parse: for "cursor.col" it finds "cursor": and then
// the first "col": after it. A value that is neither a flag nor a number reads as 0.
long ScriptRun::StateValue(const std::string& path) const {
    size_t at = 0;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '.')) {
        at = state.find("\"" + part + "\":", at);
        if (at == std::string::npos) return -1;
        // Skips the name, its two quotes and the colon, leaving at on the value.
        at += part.size() + 3;
    }
    if (state.compare(at, 4, "true") == 0) return 1;
    if (state.compare(at, 5, "false") == 0) return 0;
    return std::strtol(state.c_str() + at, nullptr, 10);
}

ScriptRun RunScript(const std::string& keys, const std::vector<std::string>& args,
                    const std::function<void(const std::string& dir)>& setup) {
    ScriptRun run;
    run.dir = FreshTempDir();
    if (setup) setup(run.dir);
    std::string script = run.dir + "/.keys";
    WriteFile(script, keys);
    // The assignments before the binary apply to the child alone, and the cd makes the relative
    // dump names land in the run's folder.
    std::string command = "cd " + ShellQuote(run.dir) + " && KLIM=" + ShellQuote(run.dir) +
                          " HOME=" + ShellQuote(run.dir) + " " + ShellQuote(KLIM_BINARY);
    for (const std::string& arg : args) command += " " + ShellQuote(arg);
    command +=
        " --script .keys --dump .dump.bin --dump-text .dump.txt --state .state.json"
        " 2> .stderr";
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.text = ReadFile(run.dir + "/.dump.txt");
    std::string bin = ReadFile(run.dir + "/.dump.bin");
    run.screen.assign(bin.begin(), bin.end());
    run.state = ReadFile(run.dir + "/.state.json");
    run.errors = ReadFile(run.dir + "/.stderr");
    // A missing or odd-sized dump becomes 80 x 25 zeroed cells of two bytes, so Char and Attr stay
    // in range after a failed run; exitCode and errors tell what happened.
    if (run.screen.size() != 4000) run.screen.assign(4000, 0);
    return run;
}

ScriptRun RunOnImage(const std::string& image, const std::string& keys) {
    return RunScript(keys, {"PAGE.BIN"},
                     [&image](const std::string& dir) { WriteFile(dir + "/PAGE.BIN", image); });
}

// PgUp and Home come first so that the counted steps start from the top left corner: (5, 10) then
// takes nine Downs and four Rights. The outer spaces let the result be joined to other tokens.
std::string GotoKeys(int col, int row) {
    std::string keys = " PgUp Home";
    for (int r = 1; r < row; ++r) keys += " Down";
    for (int c = 1; c < col; ++c) keys += " Right";
    return keys + " ";
}

std::string RepeatKeys(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += " " + key;
    return keys + " ";
}

void ExpectGolden(const std::string& name, const std::string& text) {
    std::string path = std::string(KLIM_SOURCE_DIR) + "/tests/golden/" + name + ".txt";
    if (std::getenv("KLIM_UPDATE_GOLDEN")) {
        WriteFile(path, text);
        return;
    }
    std::string expected = ReadFile(path);
    // The assertion leaves only this function, so the calling test carries on after a missing
    // golden file.
    ASSERT_FALSE(expected.empty())
        << "missing golden file " << path << " (run with KLIM_UPDATE_GOLDEN=1 to create it)";
    EXPECT_EQ(expected, text) << "screen differs from " << path;
}

void ListFrontEnd::LookAtEmptyQueue() {
    ++looks;
    // Virtual time moves one frame per look, even when a key is delivered, so timed code
    // progresses without real waiting.
    machine::AdvanceTime(machine::kFrameSeconds);
    if (keys.empty()) {
        machine::QueueKey(0x011B);
        return;
    }
    machine::QueueKey(keys.front());
    keys.pop_front();
}

// Each call resets and returns the same object, so references from earlier calls see the new
// state.
ListFrontEnd& FreshMachine() {
    static ListFrontEnd frontEnd;
    frontEnd = ListFrontEnd{};
    commands::StartFreshEditor(frontEnd);
    ui::console::Clear();
    return frontEnd;
}

void WatchingFrontEnd::Wait(double seconds) {
    std::string row;
    ui::ReadCharsAt(editor::kColumns, editor::kRows, 1, row);
    // The row is recorded before time advances, so it shows what was on screen as the wait began.
    rowsWhileWaiting.push_back(row);
    ListFrontEnd::Wait(seconds);
}

void WatchingFrontEnd::LookAtEmptyQueue() {
    // The hook runs before the next key is taken, so keys it adds to an empty list are used in
    // this same look instead of Esc.
    if (atLook) atLook();
    ListFrontEnd::LookAtEmptyQueue();
}

WatchingFrontEnd& FreshWatchedMachine(const std::string& typed) {
    constexpr uint16_t kEnterKey = 0x1C0D;
    static WatchingFrontEnd frontEnd;
    FreshMachine();
    frontEnd = WatchingFrontEnd{};
    // Going through unsigned char keeps bytes above 0x7F from being sign-extended into the high
    // byte of the key code.
    for (unsigned char ch : typed) frontEnd.keys.push_back(ch == '\n' ? kEnterKey : ch);
    // FreshMachine has attached its own front end, so this replacement must come after it.
    machine::m.frontEnd = &frontEnd;
    return frontEnd;
}

bool Saw(const WatchingFrontEnd& frontEnd, const std::string& text) {
    // rfind with position 0 can match only at the start of the row, which makes it a prefix test.
    for (const std::string& row : frontEnd.rowsWhileWaiting)
        if (row.rfind(text, 0) == 0) return true;
    return false;
}

}  // namespace testing_support
