// DOSBox as a peer: DOS commands run headless with a folder as drive C, and the screen dump
// program (tests/peers/screendump.asm) writes the text page to a file for the test to compare.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

bool Installed(const char* tool);
// Fails the test when dosbox or nasm is missing.
void RequireDosPeer();
// Assembles tests/peers/NAME with nasm into dir/OUTPUT; false when it did not assemble.
bool AssemblePeer(const std::string& dir, const std::string& name, const std::string& output);
// DUMP.COM in dir: "DUMP NAME" writes the page now, "DUMP /K NAME" when a program next waits
// for a key, which then reads Enter.
bool AssembleScreenDump(const std::string& dir);
// Runs the commands with dir as drive C; false when DOSBox did not finish.
bool RunDosBox(const std::string& dir, const std::string& commands);
// Adds a failure for the first few cells of rows 1..lastRow that a colour display would show
// differently in the dumped page than in the saved one (both 4000 bytes).
void ExpectSameLook(const std::string& what, const uint8_t* saved, const std::string& dump,
                    int lastRow = 25);

}  // namespace testing_support
