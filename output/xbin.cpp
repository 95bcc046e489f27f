/*
 * Gathers a document's cells, size and look into a blocks::XBin, has it encoded to bytes and
 * writes them to the created file. The document is saved whole, so job.area plays no part.
 */
#include "output/xbin.h"

#include <cstring>

#include "blocks/xbin.h"
#include "editor/canvas.h"
#include "editor/state.h"
#include "output/save.h"
#include "platform/dos.h"

namespace output {

std::vector<uint8_t> DocumentAsXBin(const editor::Document& document, const editor::PageLook& look,
                                    bool iceColours) {
    blocks::XBin xbin;
    xbin.width = document.width;
    xbin.height = document.height;
    xbin.iceColours = iceColours;
    // A page that did not come from an XBin leaves the default look in place.
    if (look.fromXBin) xbin.look = look.xbin;
    xbin.cells.resize(document.cells.size() * sizeof(editor::Cell));
    // A raw copy, so Cell has to stay plain data; the resize above sets the byte count used here.
    std::memcpy(xbin.cells.data(), document.cells.data(), xbin.cells.size());
    return blocks::EncodeXBin(xbin);
}

void WriteXBin(SaveJob& job) {
    dos::File file;
    if (!CreateOutputFile(job, file)) return;
    RestoreSaveCopy(job);
    // A tall document is saved whole: SaveScreen has written the page back into it.
    const editor::Document& saved = editor::TallDocument() ? editor::canvas.document : job.page;
    std::vector<uint8_t> bytes = DocumentAsXBin(saved, editor::pageLook, editor::state.iceColours);
    dos::Write(file, bytes.data(), bytes.size());
    FinishOutputFile(file, job);
}

}  // namespace output
