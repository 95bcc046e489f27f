#include "platform/glyphs.h"

namespace glyphs {

namespace {

#include "font_tables.inc"

template <size_t Bytes>
constexpr Font Named(const char* name, const uint8_t (&table)[Bytes]) {
    return {name, static_cast<int>(Bytes / kChars), table};
}

// The names are those SAUCE gives the fonts; the code pages libansilove has are drawn 16 pixels
// high, as the VGA shows them.
constexpr Font kAll[] = {
    Named("IBM VGA", kCp437),
    Named("IBM VGA50", kCp437Short),
    Named("IBM VGA 737", kCp737),
    Named("IBM VGA 775", kCp775),
    Named("IBM VGA 850", kCp850),
    Named("IBM VGA 852", kCp852),
    Named("IBM VGA 855", kCp855),
    Named("IBM VGA 857", kCp857),
    Named("IBM VGA 860", kCp860),
    Named("IBM VGA 861", kCp861),
    Named("IBM VGA 862", kCp862),
    Named("IBM VGA 863", kCp863),
    Named("IBM VGA 865", kCp865),
    Named("IBM VGA 866", kCp866),
    Named("IBM VGA 869", kCp869),
    Named("Amiga Topaz 1", kTopaz1),
    Named("Amiga Topaz 1+", kTopaz1Plus),
    Named("Amiga Topaz 2", kTopaz2),
    Named("Amiga Topaz 2+", kTopaz2Plus),
    Named("Amiga P0T-NOoDLE", kPotNoodle),
    Named("Amiga MicroKnight", kMicroKnight),
    Named("Amiga MicroKnight+", kMicroKnightPlus),
    Named("Amiga mOsOul", kMosoul),
};

// Other names SAUCE has for the same fonts.
constexpr struct {
    const char* alias;
    const char* name;
} kAliases[] = {{"IBM VGA 437", "IBM VGA"}, {"IBM VGA50 437", "IBM VGA50"}};

}  // namespace

const std::span<const Font> kFonts = kAll;

const Font& StandardFont() { return kAll[0]; }

const Font* FontNamed(std::string_view name) {
    if (name.empty()) return &StandardFont();
    for (const auto& alias : kAliases)
        if (name == alias.alias) name = alias.name;
    for (const Font& font : kAll)
        if (name == font.name) return &font;
    return nullptr;
}

}  // namespace glyphs
