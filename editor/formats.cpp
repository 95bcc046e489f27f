/*
 * Finds rows of the format tables by letter or by the extension of a typed name, and builds the
 * key strings that prompts wait on. Input and output formats share the same templates and differ
 * only in the table and in the test handed to ByName. A lookup returns a pointer into the table
 * itself, so nothing has to be freed.
 */
#include "editor/formats.h"

#include "platform/dos.h"

namespace editor {

namespace {

constexpr char kEscape = 0x1B;
constexpr size_t kComparedExtension = 3;

// Up to three characters after the first "." of the last path component, upper-cased;
// nothing when there is no ".".
bool TypedExtension(const std::string& name, std::string& extension) {
    size_t dot = dos::ExtensionDot(name);
    if (dot == std::string::npos) return false;
    // A longer extension is cut, so pic.ansi compares as ANS; a name that ends in its dot gives an
    // empty extension and still counts as having one.
    extension = name.substr(dot + 1, kComparedExtension);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return true;
}

// The match is exact, so the caller must pass the letter in the table's case.
template <typename Format>
const Format* ByLetter(std::span<const Format> formats, char letter) {
    for (const Format& format : formats)
        if (format.letter == letter) return &format;
    return nullptr;
}

// The first row that has the name's extension and that accepted takes.
template <typename Format, typename Accepted>
const Format* ByName(std::span<const Format> formats, const std::string& name, Accepted accepted) {
    std::string extension;
    if (!TypedExtension(name, extension)) return nullptr;
    for (const Format& format : formats)
        if (extension == format.extension && accepted(format)) return &format;
    return nullptr;
}

template <typename Format>
std::string Keys(std::span<const Format> formats) {
    // Escape goes in first, so the string is never empty, even when no row is listed.
    std::string keys(1, kEscape);
    for (const Format& format : formats)
        if (Listed(format)) keys += format.letter;
    return keys;
}

}  // namespace

bool Listed(const InputFormat& format) { return format.label[0] != '\0'; }
bool Listed(const OutputFormat& format) { return format.menuName[0] != '\0'; }

const InputFormat* FindInputFormat(char letter) { return ByLetter(kInputFormats, letter); }
const OutputFormat* FindOutputFormat(char letter) { return ByLetter(kOutputFormats, letter); }

const InputFormat* InputFormatOfName(const std::string& name) {
    return ByName(kInputFormats, name, [](const InputFormat&) { return true; });
}

// A row refused by the test does not end the search: a later row with the same extension can still
// match.
const OutputFormat* OutputFormatOfName(const std::string& name) {
    return ByName(kOutputFormats, name,
                  [](const OutputFormat& format) { return format.fromCommandLine; });
}

std::string PickerMask(const char* extension) { return std::string("*.") + extension; }

std::string FormatKeys(std::span<const InputFormat> formats) { return Keys(formats); }
std::string FormatKeys(std::span<const OutputFormat> formats) { return Keys(formats); }

}  // namespace editor
