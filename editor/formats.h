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
    const char* label;      // its word in the load prompt, the key in brackets
    Reader read;
    // The extension of the format this one is a form of, which a name may end in after its own
    // ("ART.UTF8.ANS" is UTF-8 ANSI); nullptr for none.
    const char* formOf = nullptr;
};

struct OutputFormat {
    char letter;            // its key in the save menu
    const char* extension;  // without the dot
    const char* menuName;   // its row in the save menu, after the key
    bool fromCommandLine;   // a command-line output name with this extension saves in it
    Writer write;
    // A format whose file holds one screen saves the window of a document taller than the page,
    // and its row in the save menu then says so; nullptr for a format that saves every row.
    const char* windowMenuName = nullptr;
    const char* formOf = nullptr;  // as for an input format
};

// In the order the load prompt and the save menu show them.
extern const std::span<const InputFormat> kInputFormats;
extern const std::span<const OutputFormat> kOutputFormats;
// Formats beyond those, which the load prompt and the save menu do not show (their text stays
// as it is): picked by their letter and known by their extension all the same.
extern const std::span<const InputFormat> kUnlistedInputFormats;
extern const std::span<const OutputFormat> kUnlistedOutputFormats;

// The row for a letter, listed or not; nullptr when no format has it.
const InputFormat* FindInputFormat(char letter);
const OutputFormat* FindOutputFormat(char letter);

// The row whose extension is the one a typed name has (up to three characters after the first,
// or the last, "." of the last path component, in either case); nullptr when there is none.
enum class NameDot { first, last };
const InputFormat* InputFormatOfName(const std::string& name, NameDot which = NameDot::first);
const OutputFormat* OutputFormatOfName(const std::string& name, NameDot which = NameDot::first);
// Where the extension of an input name starts: at its first "." when that gives a format, else
// at its last "." when that does, else at its first "." (npos without one).
size_t FormatDot(const std::string& name);

// The picker's mask for the files of a format ("*.ANS").
std::string PickerMask(const char* extension);
// The keys of the formats, with Escape, for a prompt that waits for one of them.
// AllFormatKeys: those of the listed formats and the unlisted ones.
std::string FormatKeys(std::span<const InputFormat> formats);
std::string FormatKeys(std::span<const OutputFormat> formats);
std::string AllInputKeys();
std::string AllOutputKeys();

}  // namespace editor
