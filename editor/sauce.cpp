/*
 * Turns the metadata at the end of an art file into a Sauce and back into bytes. Parsing works
 * from the end: the last 128 bytes must be the record, its comment count tells how far back the
 * comment block starts, and a failed check gives no record rather than a partial one. Encoding
 * lays the same pieces down in file order. EncodeSauce writes the type and size fields as it finds
 * them, so SauceForSave has to fill them in first when the kind or size of the file has changed.
 */
#include "editor/sauce.h"

#include <algorithm>

namespace editor {

namespace {

constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr char kEndOfFile = 0x1A;

// Where each field lies in the record.
constexpr size_t kTitleAt = 7, kAuthorAt = 42, kGroupAt = 62, kDateAt = 82, kFileSizeAt = 90;
constexpr size_t kDataTypeAt = 94, kFileTypeAt = 95, kInfoAt = 96, kCommentsAt = 104;
constexpr size_t kFlagsAt = 105, kFontAt = 106;

constexpr uint8_t kIceBit = 0x01;
constexpr int kSpacingShift = 1, kAspectShift = 3;
constexpr uint8_t kTwoBits = 0x03;

// A character field without the spaces or NULs that pad it.
std::string Trimmed(std::string_view field) {
    // The length is passed because the literal starts with a NUL, which would otherwise end it at
    // once. Leading spaces stay, and a field of nothing but padding gives an empty string.
    size_t end = field.find_last_not_of(std::string_view("\0 ", 2));
    return std::string(field.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

uint32_t Little(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    // Starts at the highest byte, so the bytes 50 00 (hex) give 0x50, or 80. The cast stops bytes
    // from 0x80 up being sign-extended where char is signed.
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

void PutLittle(std::string& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

void PutField(std::string& bytes, size_t at, std::string_view text, size_t length) {
    // Takes out as many characters as it puts in, so the string keeps its length and the later
    // offsets hold. A short text leaves the padding that is already there.
    bytes.replace(at, std::min(text.size(), length), text.substr(0, length));
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// With flags 0x0D (binary 01101) a shift of 1 gives 2, nine pixels, and a shift of 3 gives 1,
// stretched.
uint8_t FlagField(const Sauce& sauce, int shift) { return sauce.flags >> shift & kTwoBits; }

void SetFlagField(Sauce& sauce, int shift, uint8_t value) {
    // Clears the two bits before setting them, and masks the value so that it cannot reach its
    // neighbours: spacing 2 put into 0x0B clears it to 0x09 and leaves 0x0D.
    sauce.flags =
        static_cast<uint8_t>((sauce.flags & ~(kTwoBits << shift)) | (value & kTwoBits) << shift);
}

}  // namespace

bool IceColours(const Sauce& sauce) { return (sauce.flags & kIceBit) != 0; }
LetterSpacing SpacingOf(const Sauce& sauce) {
    return static_cast<LetterSpacing>(FlagField(sauce, kSpacingShift));
}
AspectRatio AspectOf(const Sauce& sauce) {
    return static_cast<AspectRatio>(FlagField(sauce, kAspectShift));
}
void SetIceColours(Sauce& sauce, bool on) {
    sauce.flags = static_cast<uint8_t>(on ? sauce.flags | kIceBit : sauce.flags & ~kIceBit);
}
void SetSpacing(Sauce& sauce, LetterSpacing spacing) {
    SetFlagField(sauce, kSpacingShift, static_cast<uint8_t>(spacing));
}
void SetAspect(Sauce& sauce, AspectRatio aspect) {
    SetFlagField(sauce, kAspectShift, static_cast<uint8_t>(aspect));
}

std::optional<Sauce> ParseSauce(std::string_view file) { return ParseSauce(file, file.size()); }

std::optional<Sauce> ParseSauce(std::string_view file, size_t fileBytes) {
    // The view may be only the tail of the file, so the whole length can exceed its size but never
    // be less.
    if (file.size() < kSauceBytes || fileBytes < file.size()) return std::nullopt;
    size_t recordAt = file.size() - kSauceBytes;
    std::string_view record = file.substr(recordAt);
    if (record.substr(0, kRecordId.size()) != kRecordId) return std::nullopt;
    Sauce sauce;
    // Without the cast, a count above 127 would turn negative where char is signed.
    size_t comments = static_cast<uint8_t>(record[kCommentsAt]);
    if (comments > 0) {
        // Two comments take 5 + 2 * 64 = 133 bytes, directly before the record.
        size_t blockBytes = kCommentId.size() + comments * kSauceCommentLength;
        // Has to come before the subtraction below, which is unsigned and would wrap.
        if (blockBytes > recordAt) return std::nullopt;
        std::string_view block = file.substr(recordAt - blockBytes, blockBytes);
        if (block.substr(0, kCommentId.size()) != kCommentId) return std::nullopt;
        for (size_t line = 0; line < comments; ++line)
            sauce.comments.push_back(Trimmed(
                block.substr(kCommentId.size() + line * kSauceCommentLength, kSauceCommentLength)));
    }
    std::string_view date = record.substr(kDateAt, kSauceDateLength);
    sauce.date = Trimmed(date);
    // Equal sizes mean that nothing was trimmed, so "1995" and four spaces is rejected, while
    // eight spaces or NULs count as no date.
    if (!sauce.date.empty() && (date.size() != sauce.date.size() || !AllDigits(date)))
        return std::nullopt;
    sauce.fileSize = Little(record, kFileSizeAt, 4);
    // Compared with the whole file's length, since the tail alone may be shorter than the data.
    if (sauce.fileSize > fileBytes) return std::nullopt;
    sauce.title = Trimmed(record.substr(kTitleAt, kSauceTitleLength));
    sauce.author = Trimmed(record.substr(kAuthorAt, kSauceAuthorLength));
    sauce.group = Trimmed(record.substr(kGroupAt, kSauceGroupLength));
    sauce.dataType = static_cast<uint8_t>(record[kDataTypeAt]);
    sauce.fileType = static_cast<uint8_t>(record[kFileTypeAt]);
    for (size_t i = 0; i < sauce.info.size(); ++i)
        sauce.info[i] = static_cast<uint16_t>(Little(record, kInfoAt + 2 * i, 2));
    sauce.flags = static_cast<uint8_t>(record[kFlagsAt]);
    sauce.font = Trimmed(record.substr(kFontAt, kSauceFontLength));
    return sauce;
}

std::string EncodeSauce(const Sauce& sauce, size_t dataBytes) {
    std::string out(1, kEndOfFile);
    // The record stores the count in one byte, so comments past the 255th are dropped.
    size_t comments = std::min(sauce.comments.size(), kMaxSauceComments);
    if (comments > 0) {
        out += kCommentId;
        for (size_t line = 0; line < comments; ++line) {
            std::string text(kSauceCommentLength, ' ');
            PutField(text, 0, sauce.comments[line], kSauceCommentLength);
            out += text;
        }
    }
    std::string record(kSauceBytes, ' ');
    PutField(record, 0, kRecordId, kRecordId.size());
    PutField(record, kTitleAt, sauce.title, kSauceTitleLength);
    PutField(record, kAuthorAt, sauce.author, kSauceAuthorLength);
    PutField(record, kGroupAt, sauce.group, kSauceGroupLength);
    PutField(record, kDateAt, sauce.date, kSauceDateLength);
    // The size comes from the caller; sauce.fileSize, which may describe an earlier file, is not
    // used.
    PutLittle(record, kFileSizeAt, static_cast<uint32_t>(dataBytes), 4);
    record[kDataTypeAt] = static_cast<char>(sauce.dataType);
    record[kFileTypeAt] = static_cast<char>(sauce.fileType);
    for (size_t i = 0; i < sauce.info.size(); ++i)
        PutLittle(record, kInfoAt + 2 * i, sauce.info[i], 2);
    record[kCommentsAt] = static_cast<char>(comments);
    record[kFlagsAt] = static_cast<char>(sauce.flags);
    // Clears the space fill first, so that whatever the font name does not cover stays NUL.
    record.replace(kFontAt, kSauceFontLength, kSauceFontLength, '\0');
    PutField(record, kFontAt, sauce.font, kSauceFontLength);
    return out + record;
}

// Works on its own copy, so the caller's record is unchanged; title, author, date, flags and
// comments pass through.
Sauce SauceForSave(Sauce sauce, SauceFile kind, int width, int height) {
    if (kind == SauceFile::kBinary) {
        // Binary text keeps its width in the file type, in pairs of columns.
        sauce.dataType = kSauceBinaryText;
        // A width of 160 columns is stored as 80.
        sauce.fileType = static_cast<uint8_t>(width / 2);
        sauce.info = {};
        return sauce;
    }
    sauce.dataType = kSauceCharacter;
    sauce.fileType = kind == SauceFile::kAnsi ? kSauceAnsiFile : kSauceAsciiFile;
    // The other two info words keep what the record already had.
    sauce.info[0] = static_cast<uint16_t>(width);
    sauce.info[1] = static_cast<uint16_t>(height);
    return sauce;
}

}  // namespace editor
