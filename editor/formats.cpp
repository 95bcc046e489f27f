/*
 * Finds the row of a format by its key letter or by a file name's extension, and builds the key
 * strings the prompts wait for. Each lookup scans the listed table first and turns to the unlisted
 * one only when nothing matched, so a listed row wins a shared letter or extension. A name lookup
 * picks a dot, cuts the extension after it and compares that with the rows; a missing dot travels
 * as npos and ends in a null result.
 */
#include "editor/formats.h"

#include "platform/dos.h"

namespace editor {

namespace {

constexpr char kEscape = 0x1B;
constexpr size_t kComparedExtension = 3;

// Up to three characters after the dot at dot, upper-cased; nothing when there is no ".".
bool TypedExtension(const std::string& name, size_t dot, std::string& extension) {
    if (dot == std::string::npos) return false;
    // "page.ansi" gives "ANS" after the loop below. A name ending in its dot gives an empty
    // extension, which still counts as found.
    extension = name.substr(dot + 1, kComparedExtension);
    // The comparison in ByName is exact, so the tables must spell their extensions in upper case
    // and in at most three characters.
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return true;
}

template <typename Format>
const Format* ByLetter(std::span<const Format> formats, char letter) {
    for (const Format& format : formats)
        if (format.letter == letter) return &format;
    return nullptr;
}

// The last "." of the last path component.
size_t LastDot(const std::string& name) {
    size_t dot = name.rfind('.');
    size_t slash = name.find_last_of('/');
    // A dot before the last slash belongs to a directory: "art.d/page" has no extension here.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash)
               ? dot
               : std::string::npos;
}

// The first row that has the extension after the dot at dot and that accepted takes.
template <typename Format, typename Accepted>
const Format* ByName(std::span<const Format> formats, const std::string& name, size_t dot,
                     Accepted accepted) {
    std::string extension;
    if (!TypedExtension(name, dot, extension)) return nullptr;
    // A row that accepted turns down is passed over, and a later row with the same extension can
    // still match.
    for (const Format& format : formats)
        if (extension == format.extension && accepted(format)) return &format;
    return nullptr;
}

template <typename Format>
std::string Keys(std::span<const Format> formats) {
    std::string keys(1, kEscape);
    for (const Format& format : formats) keys += format.letter;
    return keys;
}

}  // namespace

const InputFormat* FindInputFormat(char letter) {
    const InputFormat* format = ByLetter(kInputFormats, letter);
    return format != nullptr ? format : ByLetter(kUnlistedInputFormats, letter);
}

const OutputFormat* FindOutputFormat(char letter) {
    const OutputFormat* format = ByLetter(kOutputFormats, letter);
    return format != nullptr ? format : ByLetter(kUnlistedOutputFormats, letter);
}

const InputFormat* InputFormatOfName(const std::string& name, NameDot which) {
    size_t dot = which == NameDot::first ? dos::ExtensionDot(name) : LastDot(name);
    auto any = [](const InputFormat&) { return true; };
    const InputFormat* format = ByName(kInputFormats, name, dot, any);
    return format != nullptr ? format : ByName(kUnlistedInputFormats, name, dot, any);
}

const OutputFormat* OutputFormatOfName(const std::string& name, NameDot which) {
    size_t dot = which == NameDot::first ? dos::ExtensionDot(name) : LastDot(name);
    // Formats not open to the command line stay reachable by letter through FindOutputFormat.
    auto named = [](const OutputFormat& format) { return format.fromCommandLine; };
    const OutputFormat* format = ByName(kOutputFormats, name, dot, named);
    return format != nullptr ? format : ByName(kUnlistedOutputFormats, name, dot, named);
}

size_t FormatDot(const std::string& name) {
    // For "my.pic.ans" the first dot gives "PIC"; if no input format has that, the last dot gives
    // "ANS".
    if (InputFormatOfName(name, NameDot::first) != nullptr) return dos::ExtensionDot(name);
    if (InputFormatOfName(name, NameDot::last) != nullptr) return LastDot(name);
    return dos::ExtensionDot(name);
}

std::string PickerMask(const char* extension) { return std::string("*.") + extension; }

std::string FormatKeys(std::span<const InputFormat> formats) { return Keys(formats); }
std::string FormatKeys(std::span<const OutputFormat> formats) { return Keys(formats); }
// Both strings start with Escape, so substr(1) drops the second one.
std::string AllInputKeys() { return Keys(kInputFormats) + Keys(kUnlistedInputFormats).substr(1); }
std::string AllOutputKeys() {
    return Keys(kOutputFormats) + Keys(kUnlistedOutputFormats).substr(1);
}

}  // namespace editor
