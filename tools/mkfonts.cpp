// Build-time tool: takes the glyphs of every font libansilove ships out of the library, so that
// klim draws its pictures and its window with the renderer's own bitmaps without loading it.
// Each font's 256 characters are rendered once, white on black and eight pixels across, and
// the bitmaps are read back from the picture the library makes.
//
// Usage: mkfonts OUTPUT.inc
#include <ansilove.h>
#include <sys/mman.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphs = 256;
constexpr int kGlyphWidth = 8;
// The background is black, so a pixel of any other colour belongs to a glyph. LitPixels relies on
// this.
constexpr uint8_t kWhiteOnBlack = 0x0F;

// The identifier becomes the name of a constexpr array, so it must be a valid C++ name and differ
// from the others in the table.
struct LibraryFont {
    int id;
    const char* identifier;  // the array's name in the output
};

constexpr LibraryFont kLibraryFonts[] = {
    {ANSILOVE_FONT_CP437, "kCp437"},
    {ANSILOVE_FONT_CP437_80x50, "kCp437Short"},
    {ANSILOVE_FONT_CP737, "kCp737"},
    {ANSILOVE_FONT_CP775, "kCp775"},
    {ANSILOVE_FONT_CP850, "kCp850"},
    {ANSILOVE_FONT_CP852, "kCp852"},
    {ANSILOVE_FONT_CP855, "kCp855"},
    {ANSILOVE_FONT_CP857, "kCp857"},
    {ANSILOVE_FONT_CP860, "kCp860"},
    {ANSILOVE_FONT_CP861, "kCp861"},
    {ANSILOVE_FONT_CP862, "kCp862"},
    {ANSILOVE_FONT_CP863, "kCp863"},
    {ANSILOVE_FONT_CP865, "kCp865"},
    {ANSILOVE_FONT_CP866, "kCp866"},
    {ANSILOVE_FONT_CP869, "kCp869"},
    {ANSILOVE_FONT_TOPAZ500, "kTopaz1"},
    {ANSILOVE_FONT_TOPAZ500_PLUS, "kTopaz1Plus"},
    {ANSILOVE_FONT_TOPAZ, "kTopaz2"},
    {ANSILOVE_FONT_TOPAZ_PLUS, "kTopaz2Plus"},
    {ANSILOVE_FONT_POT_NOODLE, "kPotNoodle"},
    {ANSILOVE_FONT_MICROKNIGHT, "kMicroKnight"},
    {ANSILOVE_FONT_MICROKNIGHT_PLUS, "kMicroKnightPlus"},
    {ANSILOVE_FONT_MOSOUL, "kMosoul"},
};

// Each byte is widened before its shift, as a byte of 80h or more moved up 24 places would not fit
// a signed int. The bytes 00 00 08 00 give 2048.
uint32_t BigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// PNG's Paeth predictor: whichever of left, up and corner is nearest to left + up - corner. For
// 10, 20 and 12 the sum is 18, so 20 is taken. Ties go to left, then up; another order would
// decode wrong bytes.
int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The picture's pixels as "lit" (not black), row by row; false when it is not a PNG of the
// kind the library writes (8-bit or smaller palette, not interlaced).
bool LitPixels(const uint8_t* png, size_t length, int& width, int& height,
               std::vector<std::vector<bool>>& lit) {
    if (length < 8 || std::memcmp(png, "\x89PNG\r\n\x1a\n", 8) != 0) return false;
    int depth = 0, colourType = -1;
    std::vector<uint8_t> compressed, palette;
    // A chunk is a four-byte length, a four-byte type, the body and a four-byte checksum, so 12
    // bytes besides the body. The checksum is skipped and not compared.
    for (size_t at = 8; at + 12 <= length;) {
        uint32_t size = BigEndian(png + at);
        const uint8_t* body = png + at + 8;
        if (at + 12 + size > length) return false;
        if (std::memcmp(png + at + 4, "IHDR", 4) == 0) {
            width = static_cast<int>(BigEndian(body));
            height = static_cast<int>(BigEndian(body + 4));
            depth = body[8];
            colourType = body[9];
            if (body[12] != 0) return false;
        } else if (std::memcmp(png + at + 4, "PLTE", 4) == 0) {
            palette.assign(body, body + size);
        } else if (std::memcmp(png + at + 4, "IDAT", 4) == 0) {
            // The image may be split over several IDAT chunks that make up one zlib stream, so
            // they are joined in file order before unpacking.
            compressed.insert(compressed.end(), body, body + size);
        }
        at += 12 + size;
    }
    if (colourType != 3 || depth > 8 || palette.empty()) return false;
    // Rows are padded to whole bytes: 2048 pixels of 4 bits take 1024. Each row also has its
    // filter number in front, hence stride + 1 below.
    size_t stride = (static_cast<size_t>(width) * depth + 7) / 8;
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf rawLength = raw.size();
    if (uncompress(raw.data(), &rawLength, compressed.data(), compressed.size()) != Z_OK ||
        rawLength != raw.size())
        return false;
    // PNG filters take the row above the first as all zeros.
    std::vector<uint8_t> prior(stride, 0), line(stride);
    lit.assign(height, std::vector<bool>(width));
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = &raw[y * (stride + 1)];
        for (size_t i = 0; i < stride; ++i) {
            int left = i >= 1 ? line[i - 1] : 0, up = prior[i], corner = i >= 1 ? prior[i - 1] : 0;
            // The filter number at the start of the row picks the entry: none, left, up, their
            // average or Paeth. Pixels are at most a byte wide, so left is always the byte before.
            int predictor[] = {0, left, up, (left + up) / 2, Paeth(left, up, corner)};
            if (in[0] > 4) return false;
            // The sum wraps at 256, as the filters require: 200 + 100 gives 44.
            line[i] = static_cast<uint8_t>(in[1 + i] + predictor[in[0]]);
        }
        for (int x = 0; x < width; ++x) {
            int bit = x * depth;
            // Pixels are packed from the top bit down. At depth 4, pixel 3 starts at bit 12, so it
            // is in byte 1 with a shift of 8 - 4 - 4 = 0: the low half.
            int index = line[bit / 8] >> (8 - depth - bit % 8) & ((1 << depth) - 1);
            size_t rgb = static_cast<size_t>(index) * 3;
            // An index past the end of the palette counts as black.
            lit[y][x] = rgb + 2 < palette.size() &&
                        (palette[rgb] | palette[rgb + 1] | palette[rgb + 2]) != 0;
        }
        // The next row is predicted from the unfiltered bytes, so line is kept and not the input.
        prior = line;
    }
    return true;
}

// The font's glyphs, height bytes a character, the leftmost pixel in the top bit.
bool TakeFont(int id, std::vector<uint8_t>& glyphs, int& height, std::string& error) {
    ansilove_ctx ctx;
    ansilove_options options;
    if (ansilove_init(&ctx, &options) != 0) {
        error = "the library would not start";
        return false;
    }
    std::vector<uint8_t> cells;
    // All 256 characters go into one row of 256 columns, so the picture is 2048 pixels wide and
    // exactly one glyph high. That is how the font's height is learnt.
    for (int ch = 0; ch < kGlyphs; ++ch) cells.insert(cells.end(), {uint8_t(ch), kWhiteOnBlack});
    ctx.buffer = cells.data();
    ctx.length = ctx.maplen = cells.size();
    options.columns = kGlyphs;
    options.bits = kGlyphWidth;
    options.font = static_cast<uint8_t>(id);
    int width = 0;
    std::vector<std::vector<bool>> lit;
    // The order matters: the picture is read only once the library has made one, and the width is
    // checked before the glyphs are cut at multiples of eight.
    bool ok = ansilove_binary(&ctx, &options) == 0 && ctx.png.buffer != nullptr &&
              LitPixels(ctx.png.buffer, ctx.png.length, width, height, lit) &&
              width == kGlyphs * kGlyphWidth;
    if (ok) {
        glyphs.assign(static_cast<size_t>(kGlyphs) * height, 0);
        for (int ch = 0; ch < kGlyphs; ++ch)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < kGlyphWidth; ++x)
                    if (lit[y][ch * kGlyphWidth + x]) glyphs[ch * height + y] |= 0x80 >> x;
    } else {
        error = std::string("font ") + std::to_string(id) + ": " + ansilove_error(&ctx);
    }
    // The cells are ours, not a mapped file: the library must not unmap them.
    ctx.buffer = static_cast<uint8_t*>(MAP_FAILED);
    // Reached on success and failure alike; the glyphs and the error text have been copied out by
    // now.
    ansilove_clean(&ctx);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkfonts OUTPUT.inc\n");
        return 2;
    }
    // The whole output is built in memory first, so a font that fails ends the run with no file
    // touched.
    std::string text =
        "// Generated at build time by tools/mkfonts.cpp from the fonts of libansilove: do not\n"
        "// edit. 256 glyphs a font, its height in bytes each, the leftmost pixel in the top "
        "bit.\n";
    for (const LibraryFont& font : kLibraryFonts) {
        std::vector<uint8_t> glyphs;
        int height = 0;
        std::string error;
        if (!TakeFont(font.id, glyphs, height, error)) {
            std::fprintf(stderr, "mkfonts: %s\n", error.c_str());
            return 1;
        }
        text += std::string("constexpr uint8_t ") + font.identifier + "[" +
                std::to_string(glyphs.size()) + "] = {";
        for (size_t i = 0; i < glyphs.size(); ++i) {
            char hex[16];
            // Sixteen bytes a line. The longest piece, a comma, a line break, four spaces and
            // 0xFF, is ten characters and fits the buffer.
            const char* separator = i == 0 ? "\n    " : i % 16 ? ", " : ",\n    ";
            std::snprintf(hex, sizeof hex, "%s0x%02X", separator, glyphs[i]);
            text += hex;
        }
        text += "};\n";
    }
    // The text goes to a .part file that is renamed when complete, so a failed write never leaves
    // half a file under the real name.
    std::string path = argv[1], temporary = path + ".part";
    FILE* out = std::fopen(temporary.c_str(), "w");
    bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Buffered bytes may reach the disk only at the close, so a failure there counts as a failed
    // write too.
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "mkfonts: cannot write %s\n", path.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
