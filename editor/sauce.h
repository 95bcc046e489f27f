// SAUCE: the metadata record art files carry behind their picture (title, author, group, date,
// comments, how the picture is to be shown), read when a file is loaded and written back when it
// is saved, so that a file goes through the editor with none of it lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

constexpr size_t kSauceBytes = 128;
constexpr size_t kSauceTitleLength = 35;
constexpr size_t kSauceAuthorLength = 20;
constexpr size_t kSauceGroupLength = 20;
constexpr size_t kSauceDateLength = 8;  // CCYYMMDD
constexpr size_t kSauceFontLength = 22;
constexpr size_t kSauceCommentLength = 64;
constexpr size_t kMaxSauceComments = 255;
constexpr const char* kSauceDefaultFont = "IBM VGA";

// The record's data types and the file types klim writes.
constexpr uint8_t kSauceCharacter = 1;
constexpr uint8_t kSauceBinaryText = 5;
constexpr uint8_t kSauceAsciiFile = 0;
constexpr uint8_t kSauceAnsiFile = 1;

// The text flags: bit 0 iCE colours, bits 1-2 the letter spacing, bits 3-4 the aspect ratio.
enum class LetterSpacing : uint8_t { kLegacy = 0, kEight = 1, kNine = 2 };
enum class AspectRatio : uint8_t { kLegacy = 0, kStretch = 1, kSquare = 2 };

struct Sauce {
    std::string title, author, group;
    std::string date;  // "CCYYMMDD", or empty when the record gives none
    uint32_t fileSize = 0;
    uint8_t dataType = kSauceCharacter, fileType = kSauceAnsiFile;
    std::array<uint16_t, 4> info{};  // TInfo1..4: width and height for text
    uint8_t flags = 0;
    std::string font;  // TInfoS
    std::vector<std::string> comments;
    bool operator==(const Sauce&) const = default;
};

bool IceColours(const Sauce& sauce);
LetterSpacing SpacingOf(const Sauce& sauce);
AspectRatio AspectOf(const Sauce& sauce);
void SetIceColours(Sauce& sauce, bool on);
void SetSpacing(Sauce& sauce, LetterSpacing spacing);
void SetAspect(Sauce& sauce, AspectRatio aspect);

// The record at the end of file (and its comment block), or nothing when there is none or it is
// damaged: too short, a comment count that runs past the file's start, a comment block without
// its "COMNT", a FileSize larger than the whole file, a date that is not eight digits (a blank
// date is no date).
std::optional<Sauce> ParseSauce(std::string_view file);
// The same from the file's last bytes (at least all a record and its comments can take) and its
// whole length.
std::optional<Sauce> ParseSauce(std::string_view tail, size_t fileBytes);

// What follows the data of a saved file: the EOF byte, the comment block when there are
// comments, and the record with FileSize set to dataBytes. Character fields are padded with
// spaces and cut to their length, the font name padded with NULs.
std::string EncodeSauce(const Sauce& sauce, size_t dataBytes);

// The kinds of file a record can be written behind.
enum class SauceFile : uint8_t { kAnsi, kAscii, kBinary };

// The record a file of that kind, holding a page of width x height cells, carries: the
// document's record with its type and size filled in.
Sauce SauceForSave(Sauce sauce, SauceFile kind, int width, int height);

// The page's record (editor state), kept by sauce_dialog.cpp.

// Alt-N: every field of the page's record in turn on the prompt row.
void EditSauce();
// Alt-V: iCE colours on or off.
void ToggleIceColours();

// Shows the page with its iCE colours setting in force.
void ShowIceColours();
// The record a saved page carries: its own, or a new one when only iCE colours need saying;
// nothing when it has neither. The iCE flag is the page's.
std::optional<Sauce> PageSauce();
// Takes the record of the file just loaded (from its last bytes and its length), or none, and its
// iCE colours; nativeImage tells whether the file was a native image.
void TakeLoadedSauce(std::string_view tail, size_t fileBytes, bool nativeImage);

}  // namespace editor
