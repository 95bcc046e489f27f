// Shared test helpers: running build/klim on a key script in a fresh folder, golden files,
// reading cells and state, and an in-process machine with keys from a list.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace testing_support {

// A fresh temporary folder, removed at the end of the test program.
std::string FreshTempDir();

struct ScriptRun {
    int exitCode = -1;
    std::string dir;              // the working directory and $KLIM of the run
    std::string text;             // --dump-text
    std::vector<uint8_t> screen;  // --dump (4000 bytes)
    std::string state;            // --state
    std::string errors;           // standard error

    uint8_t Char(int col, int row) const { return screen.at((row - 1) * 160 + (col - 1) * 2); }
    uint8_t Attr(int col, int row) const { return screen.at((row - 1) * 160 + (col - 1) * 2 + 1); }
    // The characters of a row from col on, count of them.
    std::string Row(int row, int col = 1, int count = 80) const;
    // A number or flag of the state by its path ("cursor.col", "quit"); -1 when missing.
    long StateValue(const std::string& path) const;
};

// Runs klim with a script of these tokens; args go before --script. setup may put files into
// the run's folder first. The run has $KLIM and its working directory set to that folder.
ScriptRun RunScript(const std::string& keys, const std::vector<std::string>& args = {},
                    const std::function<void(const std::string& dir)>& setup = {});

// Runs klim on a key script with image (4000 bytes) loaded from the command line as a native
// screen.
ScriptRun RunOnImage(const std::string& image, const std::string& keys);

// Script keys that move the editor's cursor from anywhere to (col, row), and a key repeated.
std::string GotoKeys(int col, int row);
std::string RepeatKeys(const std::string& key, int times);

// Compares text with tests/golden/NAME.txt; KLIM_UPDATE_GOLDEN=1 writes the file instead.
void ExpectGolden(const std::string& name, const std::string& text);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Sets a file's modification time, in local time.
void SetModificationTime(const std::string& path, int year, int month, int day, int hour,
                         int minute, int second = 0);

// An in-process front end for unit tests: keys come from a list, time is virtual, and when
// the list is used up every look finds an Esc (so nothing waits for ever).
class ListFrontEnd : public machine::FrontEnd {
public:
    std::deque<uint16_t> keys;
    int looks = 0;
    void LookAtEmptyQueue() override;
    void Wait(double seconds) override { machine::AdvanceTime(seconds); }
    std::time_t StartTime() override { return 946728000; }
};

// Resets the machine and the editor to start-up state with a ListFrontEnd attached.
ListFrontEnd& FreshMachine();

// A ListFrontEnd that sees row 25 whenever the program waits, and can act at every look.
struct WatchingFrontEnd : ListFrontEnd {
    std::vector<std::string> rowsWhileWaiting;
    std::function<void()> atLook;
    void Wait(double seconds) override;
    void LookAtEmptyQueue() override;
};
// FreshMachine with a WatchingFrontEnd that types text ('\n' is Enter).
WatchingFrontEnd& FreshWatchedMachine(const std::string& typed);
// Row 25 began with text during some wait.
bool Saw(const WatchingFrontEnd& frontEnd, const std::string& text);

}  // namespace testing_support
