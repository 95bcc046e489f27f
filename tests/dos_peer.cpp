/*
 * Runs nasm and DOSBox through the shell and compares a dumped text page with a saved one. A test
 * assembles its programs into a folder first, then runs DOS commands with that folder as drive C,
 * and then hands the dump to the comparison. The folder is the only link between these steps, and
 * it also receives the logs of both tools.
 */
#include "tests/dos_peer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "editor/screen.h"
#include "tests/cell_look.h"
#include "tests/harness.h"

namespace testing_support {

namespace {

constexpr int kReportedCells = 4;

}  // namespace

bool Installed(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// A failed ASSERT returns from this function only, so a caller that must stop has to check for the
// fatal failure itself.
void RequireDosPeer() {
    ASSERT_TRUE(Installed("dosbox") && Installed("nasm"))
        << "the DOS console peer needs dosbox and nasm (tools/install-deps.sh --test)";
}

bool AssemblePeer(const std::string& dir, const std::string& name, const std::string& output) {
    std::string command = "nasm -f bin -o '" + dir + "/" + output +
                          "' '" KLIM_SOURCE_DIR "/tests/peers/" + name + "' 2>'" + dir +
                          "/nasm.log'";
    return std::system(command.c_str()) == 0;
}

bool AssembleScreenDump(const std::string& dir) {
    return AssemblePeer(dir, "screendump.asm", "DUMP.COM");
}

bool RunDosBox(const std::string& dir, const std::string& commands) {
    std::ofstream conf(dir + "/dosbox.conf");
    conf << "[cpu]\ncycles=max\n[autoexec]\n@echo off\nmount c \"" << dir << "\"\nc:\n"
         << commands << "exit\n";
    // Closing writes out the buffered text before DOSBox reads the file.
    conf.close();
    // The dummy drivers need no display or sound card. A hung DOS program is ended after 60
    // seconds, and timeout's nonzero status then makes the result false.
    std::string command = "cd '" + dir +
                          "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox "
                          "-conf dosbox.conf -noconsole -exit >dosbox.log 2>&1";
    return std::system(command.c_str()) == 0;
}

void ExpectSameLook(const std::string& what, const uint8_t* saved, const std::string& dump,
                    int lastRow) {
    // Checked first, since the loops index the dump without further tests.
    ASSERT_EQ(dump.size(), static_cast<size_t>(editor::kScreenBytes)) << what;
    int differences = 0;
    for (int row = 1; row <= lastRow; ++row) {
        for (int col = 1; col <= editor::kColumns; ++col) {
            int at = editor::CellOffset(col, row);
            auto shownChar = static_cast<uint8_t>(dump[at]);
            auto shownAttr = static_cast<uint8_t>(dump[at + 1]);
            if (LookOf(shownChar, shownAttr) == LookOf(saved[at], saved[at + 1])) continue;
            if (differences++ < kReportedCells) {
                ADD_FAILURE() << what << ": cell " << col << "," << row << " saved "
                              << int(saved[at]) << "/" << int(saved[at + 1]) << " shown "
                              << int(shownChar) << "/" << int(shownAttr);
            }
        }
    }
}

}  // namespace testing_support
