// The assembler writer: the saved rows as a small-model 8086 program that clears the screen,
// writes every attribute run straight into colour text video memory, waits for a key, clears
// the screen again and exits to DOS.
#pragma once

#include <cstdint>
#include <string>

#include "output/save.h"

namespace output {

// The data line's text between its quotes, made safe for the assembler and for the program
// that draws it: an apostrophe is doubled, a NUL (which would end the string) is drawn as the
// blank it shows, and bytes that would end the source line are written as numbers between
// quoted pieces.
std::string AsmStringItems(const std::string& text);

Encoded EncodeAsmSource(const editor::Document& document, const OutputArea& area,
                        const OutputOptions& options);
// The writer's one step before the encoder: its data file beside the source is started.
bool StartAsmDataFile(SaveJob& job);

}  // namespace output
