/*
 * Draws a document's cells as a sixteen-colour palette PNG held in memory. The page's style and
 * the user's settings are first resolved into a Drawing; the text rows are then cut into strips,
 * which threads paint and deflate independently. The threads share the document and the drawing
 * read-only and write to separate strips, so they need no lock. EncodePicture joins the strips in
 * order into one zlib stream with a combined checksum. A compression failure travels up as an
 * empty byte vector, which RenderDocumentPng turns into a message.
 */
#include "output/png.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "editor/canvas.h"
#include "editor/state.h"
#include "platform/vga.h"

namespace output {

namespace {

// Pictures are compressed for speed: the renderer's files are a little smaller, not better.
constexpr int kCompressionLevel = 1;
// A picture is compressed in strips of this many text rows, side by side on the machine's
// cores; a page is one strip.
constexpr int kStripRows = 32;
constexpr uint8_t kNoFilter = 0;
constexpr uint8_t kPaletteColourType = 3;
constexpr int kBitsPerPixel = 4;
// Negated when deflate is set up, and must agree with the window size that kZlibHeader declares.
constexpr int kDeflateWindowBits = 15;
constexpr int kMemoryLevel = 8;

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The zlib stream's header: deflate with a 32 KB window, "fastest" as its level hint.
constexpr uint8_t kZlibHeader[] = {0x78, 0x01};

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
    PutBigEndian(out, static_cast<uint32_t>(length));
    // The chunk's checksum covers its type and data but not its length, so the start is taken
    // after the length is written.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(length + 4));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

// One strip of the picture: its scan lines (each behind its filter byte), then compressed on
// their own as a run of the picture's deflate stream.
struct Strip {
    int firstRow = 0, rows = 0;  // text rows
    std::vector<uint8_t> compressed;
    // The Adler-32 of no bytes; rawBytes goes with it because joining two checksums needs the
    // length of the second part.
    uLong adler = 1;
    size_t rawBytes = 0;
    bool compressedWhole = false;  // zlib took every byte (it fails only short of memory)
};

// For eight pixels (the leftmost in bit 7), a nibble of ones where a pixel is lit.
constexpr std::array<uint32_t, 256> NibbleMasks() {
    // Bit x fills nibble x, so 0x81 becomes 0xF000000F: the leftmost and the rightmost pixel lit.
    std::array<uint32_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (int x = 0; x < 8; ++x)
            if (bits >> x & 1) masks[bits] |= 0xFu << (4 * x);
    return masks;
}
constexpr std::array<uint32_t, 256> kNibbleMasks = NibbleMasks();

// Each pixel of a row of `width` pixels repeated `scale` times.
unsigned Widen(unsigned bits, int width, int scale) {
    if (scale == 1) return bits;
    // Built from the leftmost pixel down: 10 in binary, two pixels at scale 2, becomes 1100. The
    // result takes width x scale bits, 18 for nine pixels doubled, and has to fit in an unsigned.
    unsigned wide = 0;
    for (int x = width - 1; x >= 0; --x)
        for (int s = 0; s < scale; ++s) wide = wide << 1 | (bits >> x & 1);
    return wide;
}

// Scan lines of four bits a pixel, made a cell at a time: a glyph's row of pixels becomes its
// colour numbers through a table, eight pixels at a time.
class Painter {
public:
    Painter(const editor::Document& document, const Drawing& drawing)
        : document_(document), drawing_(drawing) {
        width_ = document.width * drawing.spacing * drawing.scale;
        // Rounded up to whole bytes: an odd width leaves half of the last byte over.
        lineBytes_ = (static_cast<size_t>(width_) * kBitsPerPixel + 7) / 8;
    }

    int PixelWidth() const { return width_; }
    size_t LineBytes() const { return lineBytes_; }

    // Appends the scan lines of text row `row` (0-based), each once per scale.
    void PaintRow(int row, std::vector<uint8_t>& raw) {
        const editor::Cell* cells = &document_.cells[static_cast<size_t>(row) * document_.width];
        int spacing = drawing_.spacing, scale = drawing_.scale, cellPixels = spacing * scale;
        for (int y = 0; y < drawing_.glyphHeight; ++y) {
            size_t start = raw.size();
            raw.resize(start + 1 + lineBytes_);
            // Taken only after the resize, which may move the buffer.
            uint8_t* out = &raw[start];
            *out++ = kNoFilter;
            // Up to one nibble waits here when eight more arrive, 36 bits in all, so 32 would not
            // do. Nibbles already stored are not cleared; they move up and the cast to a byte
            // drops them.
            uint64_t pending = 0;  // nibbles not yet stored, the last in the lowest bits
            int count = 0;
            for (int col = 0; col < document_.width; ++col) {
                glyphs::CellColours colours =
                    glyphs::ColoursOf(cells[col].attr, drawing_.sixteenBackgrounds);
                // The multiplication copies the colour number into all eight nibbles: 7 becomes
                // 0x77777777.
                uint32_t fg = colours.foreground * 0x11111111u;
                uint32_t bg = colours.background * 0x11111111u;
                unsigned bits = Widen(glyphs::RowBits(drawing_.glyphBits, drawing_.glyphHeight,
                                                      cells[col].ch, y, spacing),
                                      spacing, scale);
                // The cell is taken from its left edge in groups of up to eight pixels, the size
                // of the mask table's index. A nine-pixel cell gives a group of eight (left is
                // then 1) and a group of one.
                for (int left = cellPixels; left > 0;) {
                    int take = std::min(8, left);
                    left -= take;
                    uint32_t lit = kNibbleMasks[bits >> left & ((1u << take) - 1)];
                    uint32_t nibbles = (lit & fg) | (~lit & bg);
                    // In a short group the unused upper nibbles count as unlit and hold the
                    // background colour; they must go, or they would overwrite pixels already in
                    // pending.
                    if (take < 8) nibbles &= (1u << (4 * take)) - 1;
                    pending = pending << (4 * take) | nibbles;
                    // Two pixels make a byte, the left one in its high half. One waiting nibble
                    // plus eight new ones makes nine: four bytes are stored and one nibble stays
                    // for the next group or cell.
                    for (count += take; count >= 2; count -= 2)
                        *out++ = static_cast<uint8_t>(pending >> (4 * (count - 2)));
                }
            }
            if (count == 1) *out = static_cast<uint8_t>(pending << 4);  // an odd width's last
            for (int s = 1; s < scale; ++s)
                raw.insert(raw.end(), raw.begin() + static_cast<long>(start),
                           raw.begin() + static_cast<long>(start + 1 + lineBytes_));
        }
    }

private:
    const editor::Document& document_;
    const Drawing& drawing_;
    int width_ = 0;
    size_t lineBytes_ = 0;
};

// Paints and compresses a strip; every strip but the last ends on a byte boundary (a sync
// flush), so that the strips joined make one stream.
void CompressStrip(const editor::Document& document, const Drawing& drawing, Strip& strip,
                   bool last) {
    Painter painter(document, drawing);
    std::vector<uint8_t> raw;
    // Exactly what the strip's rows will take, filter bytes and repeated lines included, so the
    // buffer does not grow while they are painted.
    raw.reserve((painter.LineBytes() + 1) * drawing.glyphHeight * drawing.scale * strip.rows);
    for (int row = strip.firstRow; row < strip.firstRow + strip.rows; ++row)
        painter.PaintRow(row, raw);
    strip.rawBytes = raw.size();
    strip.adler = adler32(0, nullptr, 0);
    strip.adler = adler32(strip.adler, raw.data(), static_cast<uInt>(raw.size()));
    z_stream stream{};
    // Negative window bits ask zlib for bare deflate data, since EncodePicture writes a single
    // header and checksum around all strips. A fresh stream also never refers back to another
    // strip's bytes, which is what lets strips be compressed in any order. On failure
    // compressedWhole stays false.
    if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, -kDeflateWindowBits, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // deflateBound reckons with a finished stream; the extra bytes leave room for the empty block
    // a sync flush appends.
    strip.compressed.resize(deflateBound(&stream, raw.size()) + 16);
    stream.next_in = raw.data();
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = strip.compressed.data();
    stream.avail_out = static_cast<uInt>(strip.compressed.size());
    // Only the last strip may be finished: that marks the final block, and a reader would stop
    // there if it came earlier.
    int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    strip.compressedWhole = result == (last ? Z_STREAM_END : Z_OK) && stream.avail_in == 0;
    strip.compressed.resize(stream.total_out);
    deflateEnd(&stream);
}

// The text rows in strips, compressed on as many threads as the machine has cores.
std::vector<Strip> CompressStrips(const editor::Document& document, const Drawing& drawing,
                                  int rows) {
    std::vector<Strip> strips;
    // 70 rows give strips of 32, 32 and 6. The vector is complete before a thread starts, so the
    // strips do not move while they are being filled.
    for (int first = 0; first < rows; first += kStripRows)
        strips.push_back(Strip{first, std::min(kStripRows, rows - first), {}, 1, 0});
    // hardware_concurrency may answer 0 when it does not know, hence at least one.
    size_t workers =
        std::min<size_t>(strips.size(), std::max(1u, std::thread::hardware_concurrency()));
    // Strips are dealt out in turn: of seven strips and three workers, worker 0 takes 0, 3 and 6.
    auto work = [&](size_t worker) {
        for (size_t i = worker; i < strips.size(); i += workers)
            CompressStrip(document, drawing, strips[i], i + 1 == strips.size());
    };
    std::vector<std::thread> threads;
    for (size_t worker = 1; worker < workers; ++worker) threads.emplace_back(work, worker);
    // The calling thread is worker 0, so one thread fewer is started. The joins must come before
    // the return, as the workers hold references to locals.
    work(0);
    for (std::thread& thread : threads) thread.join();
    return strips;
}

uint32_t FromSixBits(const std::vector<uint8_t>& palette, size_t at) {
    uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        uint8_t v = palette[at + i];
        // Copying the top bits into the low ones stretches 0..63 over 0..255: 63 becomes 255 and
        // 32 becomes 130, where a plain shift would stop at 252.
        rgb = rgb << 8 | static_cast<uint8_t>(v << 2 | v >> 4);
    }
    return rgb;
}

}  // namespace

PageStyle PageStyleNow() {
    PageStyle style{editor::pageLook, editor::canvas.document.iceColours, 0};
    if (editor::canvas.document.sauce) {
        editor::LetterSpacing spacing = editor::SpacingOf(*editor::canvas.document.sauce);
        if (spacing == editor::LetterSpacing::kEight) style.spacing = glyphs::kNarrowSpacing;
        if (spacing == editor::LetterSpacing::kNine) style.spacing = glyphs::kWideSpacing;
        // A name that matches no known font leaves the standard font in place.
        if (const glyphs::Font* font = glyphs::FontNamed(editor::canvas.document.sauce->font))
            style.font = font;
    }
    return style;
}

std::array<uint32_t, 16> StandardPalette() {
    std::array<uint32_t, 16> palette;
    std::copy(std::begin(vga::kRgb), std::end(vga::kRgb), palette.begin());
    return palette;
}

std::vector<uint8_t> EncodePicture(const editor::Document& document, const Drawing& drawing) {
    // Zero means every row, and a count beyond the document is cut to it so that no cell past the
    // end is read.
    int rows = drawing.rows > 0 ? std::min(drawing.rows, document.height) : document.height;
    std::vector<Strip> strips = CompressStrips(document, drawing, rows);
    for (const Strip& strip : strips)
        if (!strip.compressedWhole) return {};
    std::vector<uint8_t> png(std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> header;
    // The width comes from a Painter so that the header cannot disagree with the scan lines.
    PutBigEndian(header, static_cast<uint32_t>(Painter(document, drawing).PixelWidth()));
    PutBigEndian(header, static_cast<uint32_t>(rows * drawing.glyphHeight * drawing.scale));
    // The three zeros are deflate compression, the standard filter method and no interlacing.
    header.insert(header.end(), {kBitsPerPixel, kPaletteColourType, 0, 0, 0});
    PutChunk(png, "IHDR", header.data(), header.size());
    std::vector<uint8_t> palette;
    for (uint32_t rgb : drawing.palette)
        palette.insert(palette.end(), {static_cast<uint8_t>(rgb >> 16),
                                       static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
    PutChunk(png, "PLTE", palette.data(), palette.size());
    std::vector<uint8_t> stream(std::begin(kZlibHeader), std::end(kZlibHeader));
    uLong adler = adler32(0, nullptr, 0);
    for (const Strip& strip : strips) {
        stream.insert(stream.end(), strip.compressed.begin(), strip.compressed.end());
        // Gives the checksum of all the scan lines without reading them again; the order must be
        // that of the joined data.
        adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.rawBytes));
    }
    PutBigEndian(stream, static_cast<uint32_t>(adler));
    PutChunk(png, "IDAT", stream.data(), stream.size());
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

Drawing DrawingOf(const PageStyle& style, const PngSettings& settings) {
    Drawing drawing;
    drawing.palette = StandardPalette();
    drawing.scale = settings.scale;
    drawing.rows = style.rows;
    // An XBin page returns early, so neither the spacing setting nor the record's applies and the
    // spacing keeps its default of eight. An empty font or a palette short of 48 bytes leaves the
    // standard one. glyphBits may point into the style, which must therefore outlive the drawing.
    if (style.look.fromXBin) {
        const editor::XBinLook& xbin = style.look.xbin;
        if (!xbin.font.empty()) {
            drawing.glyphBits = xbin.font.data();
            drawing.glyphHeight = xbin.fontHeight;
        }
        if (xbin.palette.size() >= 16 * 3)
            for (size_t i = 0; i < 16; ++i) drawing.palette[i] = FromSixBits(xbin.palette, i * 3);
        drawing.sixteenBackgrounds = true;
        return drawing;
    }
    drawing.glyphBits = style.font->bits;
    drawing.glyphHeight = style.font->height;
    // The user's setting wins over the record: 9 against a record's 8 draws nine pixels, and two
    // zeros fall to the default.
    drawing.spacing = settings.spacing != 0 ? settings.spacing
                      : style.spacing != 0  ? style.spacing
                                            : kDefaultSpacing;
    drawing.sixteenBackgrounds = style.iceColours;
    return drawing;
}

bool RenderDocumentPng(const editor::Document& document, const PageStyle& style,
                       const PngSettings& settings, std::vector<uint8_t>& png, std::string& error) {
    if (document.width <= 0 || document.height <= 0) {
        error = "the picture could not be drawn: the document is empty";
        return false;
    }
    png = EncodePicture(document, DrawingOf(style, settings));
    // A finished PNG holds at least its signature, so no bytes can only mean failure.
    if (png.empty()) error = "the picture could not be compressed: out of memory";
    return !png.empty();
}

Encoded EncodePngFile(const editor::Document& document, const OutputArea& area,
                      const OutputOptions& options) {
    // Built from the options and the document rather than by PageStyleNow, which reads the
    // editor's canvas.
    PageStyle style{options.look, document.iceColours, options.sauceSpacing};
    if (document.sauce)
        if (const glyphs::Font* font = glyphs::FontNamed(document.sauce->font)) style.font = font;
    // The area's end is exclusive: 1 to 26 is 25 rows. fileRows can only lower that count.
    style.rows = area.end - area.top;
    if (options.fileRows > 0) style.rows = std::min(style.rows, options.fileRows);
    std::vector<uint8_t> png;
    Encoded encoded;
    if (RenderDocumentPng(document, style, options.png, png, encoded.failure))
        encoded.bytes.assign(png.begin(), png.end());
    return encoded;
}

}  // namespace output
