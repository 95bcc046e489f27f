// The file formats, one row each: the letter that picks it in the load prompt or the save menu,
// the extension the picker's mask and the command line know it by, the text it shows, and the
// reader or writer that does the work. The rows are defined above the tools (commands/formats.cpp);
// the load prompt, the save menu, the picker masks and the command line all read them here.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace output {
struct SaveJob;        // output/save.h
struct OutputArea;     // output/encode.h
struct OutputOptions;  // output/encode.h
struct Encoded;        // output/encode.h
}  // namespace output

namespace editor {

struct InputFormat;
struct Document;

// A reader loads the file named (or, with an empty name, one chosen in the picker).
using Reader = void (*)(const std::string& name, const InputFormat& format);
// A writer is an encoder: the bytes of the file for the area of the document, with the options.
using Encoder = output::Encoded (*)(const Document& document, const output::OutputArea& area,
                                    const output::OutputOptions& options);
// A writer's own questions, one step of the save protocol before the encoder runs: they put
// their answers into the job's options (unattended, the fixed answers). False ends the save.
using Questions = bool (*)(output::SaveJob& job);
// What a writer does to the page once its bytes are made (the ANSI writer shows the glyphs it
// saved).
using AfterEncoding = void (*)(output::SaveJob& job);

// Which cells a format saves and how they are chosen.
enum class SavedCells : uint8_t {
    kDocument,       // every row of the document, nothing asked
    kPage,           // the page as the save found it (the window of a taller document)
    kRows,           // a tall document whole, else rows of the page chosen with the keys
    kPageRows,       // rows of the page chosen with the keys
    kPageRectangle,  // rows and columns of the page chosen with the keys
};

// The SAUCE record a format's file ends with, if any.
enum class SauceTrailerKind : uint8_t { kNone, kAnsi, kAscii, kBinary };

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
    Encoder write;          // the writer, a pure encoder
    SavedCells cells;
    SauceTrailerKind sauce = SauceTrailerKind::kNone;
    Questions ask = nullptr;
    // Its questions come right after the overwrite question, before the name is checked for
    // creation (else after that check, when a file that cannot be made is reported first).
    bool asksBeforeCheck = false;
    // Asks its questions even when the save came with a name (the prompt files).
    bool alwaysAsks = false;
    AfterEncoding afterEncoding = nullptr;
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
