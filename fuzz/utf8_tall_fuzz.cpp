// Loads arbitrary bytes as a UTF-8 ANSI file the way the editor does, with the tall canvas off
// and on: off, the document is the page; on, it has 25 to 5000 rows, and one that fits the page
// is the page the load without the setting gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "blocks/utf8ansi.h"
#include "editor/canvas.h"
#include "editor/startup.h"
#include "fuzz/fuzz_support.h"

namespace {

// The whole document as it stands after a load, with the tall canvas on or off.
editor::Document Loaded(const std::string& path, bool tall) {
    fuzz_support::FreshMachine();
    editor::canvas = editor::Canvas{};
    editor::conversion = editor::Conversion{};
    editor::conversion.unattended = true;
    editor::tallCanvas = tall;
    if (!blocks::LoadUtf8Ansi(path)) std::abort();  // the file is there to be read
    return editor::WholeDocument();
}

bool SameCells(const editor::Document& a, const editor::Document& b) {
    if (a.cells.size() != b.cells.size()) return false;
    for (size_t i = 0; i < a.cells.size(); ++i)
        if (a.cells[i].ch != b.cells[i].ch || a.cells[i].attr != b.cells[i].attr) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz_support::WriteScratch("ART.UTF", data, size);
    editor::Document page = Loaded(path, false);
    editor::Document tall = Loaded(path, true);
    auto fits = [](const editor::Document& d, int lowest, int highest) {
        return d.width == editor::kColumns && d.height >= lowest && d.height <= highest &&
               d.cells.size() == static_cast<size_t>(d.width) * d.height;
    };
    if (!fits(page, editor::kRows, editor::kRows)) std::abort();
    if (!fits(tall, editor::kRows, editor::kMaxDocumentRows)) std::abort();
    if (tall.height == editor::kRows && !SameCells(tall, page)) std::abort();
    editor::tallCanvas = false;
    return 0;
}
