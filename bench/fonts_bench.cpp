// Lettering fonts: reading a collection of 100 fonts (under 5 ms), and one large-text letter
// typed with a 12-row colour font against one of the shipped font sets (the font read from its
// file, the letter drawn, the line taken away again), which is what every letter of a new line
// costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench/runs.h"
#include "commands/session.h"
#include "draw/largetext.h"
#include "draw/tdf.h"
#include "editor/state.h"
#include "platform/machine.h"

namespace {

constexpr int kFonts = 100;
constexpr int kGlyphWidth = 12, kGlyphHeight = 12;
constexpr uint16_t kEsc = 0x011B;

void Word(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// A collection of colour fonts, every printable character a kGlyphWidth x kGlyphHeight letter
// of blocks in changing colours.
std::string ColourCollection(int fonts) {
    std::string out(
        "\x13\x54\x68\x65\x44\x72\x61\x77\x20\x46\x4F\x4E\x54\x53\x20\x66\x69\x6C\x65\x1A", 20);
    for (int f = 0; f < fonts; ++f) {
        std::string glyph;
        glyph += static_cast<char>(kGlyphWidth);
        glyph += static_cast<char>(kGlyphHeight);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                glyph += '\xDB';
                glyph += static_cast<char>(1 + (row + col + f) % 15);
            }
            glyph += row + 1 < kGlyphHeight ? '\x0D' : '\0';
        }
        std::string data;
        std::vector<int> table;
        for (int i = 0; i < draw::kTdfChars; ++i) {
            table.push_back(static_cast<int>(data.size()));
            data += glyph;
        }
        std::string name = "Bench " + std::to_string(f);
        out += std::string("\x55\xAA\x00\xFF", 4);
        out += static_cast<char>(name.size());
        out += (name + std::string(12, '\0')).substr(0, 12);
        out += std::string(4, '\0');
        out += '\x02';  // colour
        out += '\x01';
        Word(out, static_cast<int>(data.size()));
        for (int offset : table) Word(out, offset);
        out += data;
    }
    return out;
}

void BM_ReadHundredFontCollection(benchmark::State& state) {
    std::string file = ColourCollection(kFonts);
    std::vector<uint8_t> bytes(file.begin(), file.end());
    size_t fonts = 0;
    for (auto _ : state) {
        draw::TdfCollection collection;
        std::string problem;
        draw::ReadTdf(bytes, collection, problem);
        fonts = collection.fonts.size();
        benchmark::DoNotOptimize(collection);
    }
    if (fonts != kFonts) state.SkipWithError("the collection did not read");
    state.counters["fonts"] = static_cast<double>(fonts);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadHundredFontCollection)->Unit(benchmark::kMillisecond);

constexpr int kLetterCorner = 2 * (80 + 2);  // the letter's top left cell, (3, 2)
constexpr uint8_t kFullBlock = 0xDB;

// The key that ends each line after its one letter. Asked for it, it counts the lines that
// showed the letter then.
class LineEnd : public machine::FrontEnd {
public:
    uint16_t key = kEsc;
    int64_t lettersShown = 0;
    void LookAtEmptyQueue() override {
        if (machine::WorkingScreen()[kLetterCorner] == kFullBlock) ++lettersShown;
        machine::AdvanceTime(machine::kFrameSeconds);
        machine::QueueKey(key);
    }
    void Wait(double seconds) override { machine::AdvanceTime(seconds); }
    std::time_t StartTime() override { return 0; }
};

// Each timed letter is drawn, then taken away with Esc.
void TypeLetters(benchmark::State& state, const std::string& font) {
    LineEnd feed;
    commands::StartFreshEditor(feed);
    editor::state.font = font;
    for (auto _ : state) {
        editor::state.col = editor::state.row = 2;
        editor::TypeLargeText('A');
    }
    machine::m.frontEnd = nullptr;
    if (feed.lettersShown != state.iterations()) state.SkipWithError("a letter was not drawn");
}

void BM_TypeLetterTwelveRowColourFont(benchmark::State& state) {
    bench::TempDir dir("fonts-bench");
    std::string path = dir.path + "/COLOUR.TDF";
    std::ofstream(path, std::ios::binary) << ColourCollection(1);
    TypeLetters(state, path);
}
BENCHMARK(BM_TypeLetterTwelveRowColourFont)->Unit(benchmark::kMicrosecond);

void BM_TypeLetterShippedFontSet(benchmark::State& state) {
    TypeLetters(state, std::string(KLIM_DATA_DIR) + "/BLOCKS.SET");
}
BENCHMARK(BM_TypeLetterShippedFontSet)->Unit(benchmark::kMicrosecond);

}  // namespace
