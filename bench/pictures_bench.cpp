// Pictures in process: the PNG encoder on a page and on 5000 rows of art-like cells (runs of a
// few cells in one colour, shades and blocks among letters), in the default style and in a
// SAUCE font at nine pixels across. Each run checks that a PNG of the document's size came out.
// The whole-process comparison with the ansilove program is bench/pictures.sh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/art.h"
#include "editor/document.h"
#include "output/png.h"

namespace {

// The picture's height from its IHDR chunk.
uint32_t PictureHeight(const std::vector<uint8_t>& png) {
    if (png.size() < 24) return 0;
    return uint32_t{png[20]} << 24 | uint32_t{png[21]} << 16 | uint32_t{png[22]} << 8 | png[23];
}

void EncodePicture(benchmark::State& state, int rows, const char* font, int spacing) {
    editor::Document document = bench::ArtLikeDocument(rows, static_cast<uint32_t>(rows));
    output::PageStyle style;
    style.font = glyphs::FontNamed(font);
    output::PngSettings settings{spacing, 1};
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png;
        std::string error;
        if (!output::RenderDocumentPng(document, style, settings, png, error) ||
            PictureHeight(png) != static_cast<uint32_t>(rows * style.font->height)) {
            state.SkipWithError(("no picture of the document: " + error).c_str());
            return;
        }
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document.cells.size()) * 2);
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

void BM_PicturePage(benchmark::State& state) { EncodePicture(state, 25, "IBM VGA", 8); }
void BM_PicturePageTopazNine(benchmark::State& state) {
    EncodePicture(state, 25, "Amiga Topaz 2+", 9);
}
void BM_Picture5000Rows(benchmark::State& state) { EncodePicture(state, 5000, "IBM VGA", 8); }

BENCHMARK(BM_PicturePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PicturePageTopazNine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Picture5000Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
