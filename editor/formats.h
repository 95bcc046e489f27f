// The file formats, one row each: the letter that picks it in the load prompt or the save menu,
// the extension the picker's mask and the command line know it by, the text it shows, and the
// reader or writer that does the work. The rows are defined above the tools (commands/formats.cpp);
// the load prompt, the save menu, the picker masks and the command line all read them here.
#pragma once

#include <span>
#include <string>

namespace output {
struct SaveJob;  // output/save.h
}

namespace editor {

struct InputFormat;

// A reader loads the file named (or, with an empty name, one chosen in the picker).
using Reader = void (*)(const std::string& name, const InputFormat& format);
// A writer saves the working screen as its job says, asking its questions when attended.
using Writer = void (*)(output::SaveJob& job);

struct InputFormat {
    char letter;            // its key in the load prompt
    const char* extension;  // without the dot
    const char* label;      // its word in the load prompt, the key in brackets; empty: the
                            // format is for the command line only, not in the prompt
    Reader read;
};

struct OutputFormat {
    char letter;            // its key in the save menu
    const char* extension;  // without the dot
    const char* menuName;   // its row in the save menu, after the key; empty: the format is for
                            // the command line only (the menu has room for no more rows)
    bool fromCommandLine;   // a command-line output name with this extension saves in it
    Writer write;
};

// In the order the load prompt and the save menu show them.
extern const std::span<const InputFormat> kInputFormats;
extern const std::span<const OutputFormat> kOutputFormats;

// The row for a letter; nullptr when no format has it.
const InputFormat* FindInputFormat(char letter);
const OutputFormat* FindOutputFormat(char letter);

// The row whose extension is the one a typed name has (up to three characters after the first
// "." of the last path component, in either case); nullptr when there is none.
const InputFormat* InputFormatOfName(const std::string& name);
const OutputFormat* OutputFormatOfName(const std::string& name);

// The picker's mask for the files of a format ("*.ANS").
std::string PickerMask(const char* extension);
// Whether the load prompt or the save menu offers the format.
bool Listed(const InputFormat& format);
bool Listed(const OutputFormat& format);

// The keys of the listed formats, with Escape, for a prompt that waits for one of them.
std::string FormatKeys(std::span<const InputFormat> formats);
std::string FormatKeys(std::span<const OutputFormat> formats);

}  // namespace editor
