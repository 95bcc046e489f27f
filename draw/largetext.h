// Large text (Alt-T): while a font set is chosen, typed characters are drawn as big glyphs made
// of screen cells; the line being typed can be moved, recoloured, spaced and shadowed, and is
// redrawn from the saved background after each change.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace draw {

constexpr int kMaxGlyphs = 256;
constexpr int kMaxGlyphData = 12000;
// The glyph area is held in a work buffer while it is drawn; without memory for it the
// program cannot go on and ends with this code.
constexpr int kNoGlyphMemoryExit = 100;

enum class ColourMode { kMono, kColour, kBlend, kNone };

struct GlyphEntry {
    uint8_t ch = 0;
    uint8_t width = 0, height = 0;
    uint8_t baseline = 1;  // the glyph row (1 = top) drawn on the cursor row
    int8_t xOffset = 0;    // columns left of the cursor where the glyph starts
    int8_t extraAdvance = 0;
    uint16_t dataSize = 0;
    uint32_t dataPos = 1;  // 1-based into the glyph data
};

// A font set file: title, colour mode, case flag, line height, not used, glyph count (signed
// word), the 10-byte directory entries and the glyph cells (character, attribute).
// A FIGlet font whose letters are smushed together: the whole line is laid out from its text.
struct FigletLayout {
    int smushMode = 0;  // the font's horizontal layout bits
    char32_t hardblank = '$';
    std::array<int, 256> letterOf;  // index into letters by code page 437 character, or -1
    std::vector<std::vector<std::u32string>> letters;  // each letter's rows, end marks taken off
};

struct FontSet {
    std::string title;
    ColourMode mode = ColourMode::kMono;
    uint8_t caseFlag = 0;  // 0: letters match either case
    uint8_t lineHeight = 1;
    int count = 0;
    std::array<GlyphEntry, kMaxGlyphs> entries;
    std::vector<uint8_t> data;                   // at most kMaxGlyphData in a font set file
    std::shared_ptr<const FigletLayout> figlet;  // set for a smushing FIGlet font
};

// In a mono font a space cell with this attribute is drawn (a space in the current colour over
// the page's background) where a space with a black background would be a hole.
constexpr uint8_t kOpaqueSpaceAttr = 0x70;

ColourMode ModeOfByte(uint8_t code);
// False when the bytes are shorter than their fields claim, or hold more glyphs or glyph data
// than a font set has room for, or a glyph whose cells lie outside the glyph data; font is then
// not fit for use.
bool ParseFontSet(const std::vector<uint8_t>& bytes, FontSet& font);
// Reads a font set file; false, with font as it was, when it cannot be opened or parsed.
bool LoadFontSet(const std::string& path, FontSet& font);
// The font set large text types in, read from its file again at the start of each line.
extern FontSet& loadedFont;

// The entry drawn for a typed character, or nullptr.
const GlyphEntry* FindGlyph(const FontSet& font, uint8_t ch);

// The attribute of a blend-mode cell from glyph attribute t, colour q and background h.
uint8_t BlendAttr(uint8_t t, uint8_t q, uint8_t h);

// Draws the glyph of ch with the cursor at column x (which it advances) and row y, with the
// current colour and shadow settings. False when the font has no glyph for ch.
bool DrawGlyph(const FontSet& font, uint8_t ch, int& x, int y);

}  // namespace draw

// The entry procedures the key tables call.
namespace editor {

void ToggleLargeText();
void TypeLargeText(uint8_t ch);

}  // namespace editor
