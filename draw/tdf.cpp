#include "draw/tdf.h"

#include <algorithm>

namespace draw {

namespace {

// File layout: a signature, then fonts one after the other, each a header, its character table
// (one word per character, the offset of its glyph in the character data or 0xFFFF) and its
// character data. A glyph is its width, its height and then cells until a 0 byte; 0x0D ends a
// row. Colour fonts store a character and an attribute per cell.
constexpr uint8_t kSignature[] = {0x13, 0x54, 0x68, 0x65, 0x44, 0x72, 0x61, 0x77, 0x20, 0x46,
                                  0x4F, 0x4E, 0x54, 0x53, 0x20, 0x66, 0x69, 0x6C, 0x65, 0x1A};
constexpr uint8_t kFontMark[] = {0x55, 0xAA, 0x00, 0xFF};
constexpr size_t kNameField = 12, kReserved = 4;
constexpr size_t kHeaderBytes = sizeof kFontMark + 1 + kNameField + kReserved + 1 + 1 + 2;
constexpr size_t kTableBytes = 2 * kTdfChars;
constexpr uint16_t kNoGlyph = 0xFFFF;
constexpr uint8_t kEndOfGlyph = 0x00, kEndOfRow = 0x0D;
// A cell the letter keeps free without drawing into it.
constexpr uint8_t kPlaceholder = '&';
constexpr uint8_t kSpace = 0x20;
// Block and outline cells carry no colour: drawn in the current colour's foreground.
constexpr uint8_t kInkAttr = 0x0F;

// Outline codes: 'A' onwards name the pieces of an outline, '@' the inside of a letter.
constexpr uint8_t kFirstOutlineCode = 'A';
constexpr int kOutlinePieces = 13;
constexpr uint8_t kOutlineInside = '@';
// Per style the characters of the pieces: top edge, bottom edge, left edge, right edge, the
// corners top left, top right, bottom left, bottom right, the joins down, up, right, left,
// and the crossing.
constexpr uint8_t kOutlineStyleChars[kOutlineStyles][kOutlinePieces] = {
    {0xC4, 0xC4, 0xB3, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC2, 0xC1, 0xC3, 0xB4, 0xC5},
    {0xCD, 0xCD, 0xBA, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC, 0xCB, 0xCA, 0xCC, 0xB9, 0xCE},
    {0xC4, 0xC4, 0xBA, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD, 0xD2, 0xD0, 0xC7, 0xB6, 0xD7},
    {0xCD, 0xCD, 0xB3, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE, 0xD1, 0xCF, 0xC6, 0xB5, 0xD8},
    {0xCD, 0xC4, 0xB3, 0xB3, 0xD5, 0xB8, 0xC0, 0xD9, 0xD1, 0xC1, 0xC3, 0xB4, 0xC5},
    {0xC4, 0xCD, 0xB3, 0xB3, 0xDA, 0xBF, 0xD4, 0xBE, 0xC2, 0xCF, 0xC3, 0xB4, 0xC5},
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
    {0xDF, 0xDC, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDC, 0xDB, 0xDB, 0xDB},
    {0xDC, 0xDF, 0xDE, 0xDD, 0xDC, 0xDC, 0xDF, 0xDF, 0xDC, 0xDF, 0xDE, 0xDD, 0xDB},
    {0xDF, 0xDC, 0xDD, 0xDE, 0xDF, 0xDF, 0xDC, 0xDC, 0xDF, 0xDC, 0xDD, 0xDE, 0xDB},
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},
    {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
    {0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA},
    {'-', '-', '|', '|', '+', '+', '+', '+', '+', '+', '+', '+', '+'},
    {'-', '_', '|', '|', '.', '.', '`', '\'', '.', '\'', '|', '|', '+'},
    {'=', '=', '|', '|', '#', '#', '#', '#', '#', '#', '#', '#', '#'},
    {'*', '*', '*', '*', '*', '*', '*', '*', '*', '*', '*', '*', '*'},
};

constexpr const char* kKindNames[] = {"outline", "block", "colour"};

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The glyph at data[offset..]; empty problem when it reads.
std::string ReadGlyph(const uint8_t* data, size_t size, size_t offset, TdfKind kind,
                      TdfGlyph& glyph) {
    if (offset + 2 > size) return "a glyph offset past the end of the font";
    glyph.width = data[offset];
    glyph.height = data[offset + 1];
    if (glyph.width > kTdfMaxWidth || glyph.height > kTdfMaxHeight)
        return "a glyph larger than 30 x 12";
    glyph.cells.assign(2 * glyph.width * glyph.height, 0);
    for (size_t i = 0; i < glyph.cells.size(); i += 2) glyph.cells[i] = kSpace;
    int col = 0, row = 0;
    for (size_t at = offset + 2;;) {
        if (at >= size) return "a glyph running past the end of the font";
        uint8_t ch = data[at++];
        if (ch == kEndOfGlyph) return "";
        if (ch == kEndOfRow) {
            ++row;
            col = 0;
            continue;
        }
        uint8_t attr = kInkAttr;
        if (kind == TdfKind::kColour) {
            if (at >= size) return "a glyph running past the end of the font";
            attr = data[at++];
        }
        if (col >= glyph.width || row >= glyph.height) return "a glyph past its stated size";
        if (ch != kPlaceholder && !(kind != TdfKind::kColour && ch == kSpace)) {
            size_t cell = 2 * (static_cast<size_t>(row) * glyph.width + col);
            glyph.cells[cell] = ch;
            glyph.cells[cell + 1] = attr;
        }
        ++col;
    }
}

// One font whose header starts at bytes[at]; its character data must lie within the file.
std::string ReadFont(const std::vector<uint8_t>& bytes, size_t at, size_t blockSize,
                     TdfFont& font) {
    size_t name = at + sizeof kFontMark;
    size_t nameLength = std::min<size_t>(bytes[name], kNameField);
    font.name.assign(bytes.begin() + static_cast<long>(name + 1),
                     bytes.begin() + static_cast<long>(name + 1 + nameLength));
    font.name.erase(std::find(font.name.begin(), font.name.end(), '\0'), font.name.end());
    size_t kindAt = name + 1 + kNameField + kReserved;
    if (bytes[kindAt] > static_cast<uint8_t>(TdfKind::kColour)) return "an unknown font kind";
    font.kind = static_cast<TdfKind>(bytes[kindAt]);
    font.spacing = bytes[kindAt + 1];
    size_t table = at + kHeaderBytes, data = table + kTableBytes;
    for (int i = 0; i < kTdfChars; ++i) {
        uint16_t offset = WordAt(bytes, table + 2 * i);
        if (offset == kNoGlyph) continue;
        TdfGlyph glyph;
        std::string problem = ReadGlyph(bytes.data() + data, blockSize, offset, font.kind, glyph);
        if (!problem.empty()) return problem;
        font.glyphs[i] = std::move(glyph);
    }
    return "";
}

}  // namespace

const char* TdfKindName(TdfKind kind) { return kKindNames[static_cast<int>(kind)]; }

bool ReadTdf(const std::vector<uint8_t>& bytes, TdfCollection& collection, std::string& problem) {
    collection = {};
    if (bytes.size() < sizeof kSignature ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        problem = "not a font collection (wrong signature)";
        return false;
    }
    size_t at = sizeof kSignature;
    for (int index = 1; at + sizeof kFontMark <= bytes.size(); ++index) {
        if (!std::equal(std::begin(kFontMark), std::end(kFontMark), bytes.begin() + at)) break;
        auto leaveOut = [&](const std::string& why) {
            collection.leftOut.push_back("font " + std::to_string(index) + ": " + why);
        };
        // Past the end of the file nothing tells where a next font would start.
        if (at + kHeaderBytes + kTableBytes > bytes.size()) {
            leaveOut("a font header past the end of the file");
            break;
        }
        size_t blockSize = WordAt(bytes, at + kHeaderBytes - 2);
        if (at + kHeaderBytes + kTableBytes + blockSize > bytes.size()) {
            leaveOut("character data past the end of the file");
            break;
        }
        TdfFont font;
        font.position = index;
        std::string failure = ReadFont(bytes, at, blockSize, font);
        if (failure.empty())
            collection.fonts.push_back(std::move(font));
        else
            leaveOut(failure);
        at += kHeaderBytes + kTableBytes + blockSize;
    }
    if (collection.fonts.empty()) {
        problem =
            collection.leftOut.empty() ? "no fonts in the collection" : collection.leftOut.front();
        return false;
    }
    return true;
}

void TdfToFontSet(const TdfFont& font, int outlineStyle, FontSet& set) {
    set = FontSet{};
    set.title = font.name;
    set.mode = font.kind == TdfKind::kColour ? ColourMode::kColour : ColourMode::kMono;
    set.caseFlag = 1;  // capitals and small letters are different letters
    const uint8_t* style = kOutlineStyleChars[std::clamp(outlineStyle, 1, kOutlineStyles) - 1];
    int height = 1, widest = 1;
    auto add = [&](uint8_t ch, const TdfGlyph& glyph) {
        GlyphEntry& e = set.entries[set.count++];
        e.ch = ch;
        e.width = static_cast<uint8_t>(glyph.width);
        e.height = static_cast<uint8_t>(glyph.height);
        e.extraAdvance = static_cast<int8_t>(font.spacing);
        e.dataSize = static_cast<uint16_t>(glyph.cells.size());
        e.dataPos = static_cast<uint32_t>(set.data.size() + 1);
        size_t first = set.data.size();
        set.data.insert(set.data.end(), glyph.cells.begin(), glyph.cells.end());
        if (font.kind != TdfKind::kOutline) return;
        for (size_t i = first; i < set.data.size(); i += 2) {
            uint8_t& cell = set.data[i];
            if (cell == kOutlineInside) {
                cell = kSpace;
                set.data[i + 1] = kOpaqueSpaceAttr;
            } else if (cell >= kFirstOutlineCode && cell < kFirstOutlineCode + kOutlinePieces) {
                cell = style[cell - kFirstOutlineCode];
            }
        }
    };
    for (int i = 0; i < kTdfChars; ++i) {
        if (!font.glyphs[i]) continue;
        add(static_cast<uint8_t>(kTdfFirstChar + i), *font.glyphs[i]);
        height = std::max(height, font.glyphs[i]->height);
        widest = std::max(widest, font.glyphs[i]->width);
    }
    for (int ch = 'a'; ch <= 'z'; ++ch) {
        const auto& small = font.glyphs[ch - kTdfFirstChar];
        const auto& capital = font.glyphs[ch - 'a' + 'A' - kTdfFirstChar];
        if (!small && capital) add(static_cast<uint8_t>(ch), *capital);
    }
    TdfGlyph gap;
    gap.width = (widest + 1) / 2;
    gap.height = 1;
    gap.cells.assign(2 * gap.width, 0);
    for (int i = 0; i < gap.width; ++i) gap.cells[2 * i] = kSpace;
    add(kSpace, gap);
    set.lineHeight = static_cast<uint8_t>(height);
}

}  // namespace draw
