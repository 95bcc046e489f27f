// The command interpreter run as a child program: a process on an 80 x 25 pseudo-terminal
// whose output a terminal emulator plays into video page 0, as the child's screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace child {

// Starts program (a path, run as given with no arguments) with the emulator taking over what
// page 0 shows and the cursor where it is. False when it cannot be started.
bool Start(const std::string& program);
// The child has not ended yet; plays whatever it wrote meanwhile into page 0.
bool Running();
// Sends a key word as the bytes a terminal sends for that key.
void SendKey(uint16_t keyWord);
// Plays the child's output into page 0 for up to seconds of real time, or until it ends.
void Pump(double seconds);
// Ends the child as a terminal that goes away would, and forgets it.
void HangUp();
// Plays bytes into page 0 as if a child had written them, with no child (the emulator's replies
// go nowhere): the emulator tried on any output.
void PlayDetached(std::string_view bytes);

}  // namespace child
