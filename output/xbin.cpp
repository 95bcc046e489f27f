#include "output/xbin.h"

#include <cstring>

#include "blocks/xbin.h"
#include "output/save.h"
#include "platform/dos.h"

namespace output {

std::vector<uint8_t> DocumentAsXBin(const editor::Document& document,
                                    const editor::PageLook& look) {
    blocks::XBin xbin;
    xbin.width = document.width;
    xbin.height = document.height;
    xbin.iceColours = look.iceColours;
    if (look.fromXBin) xbin.look = look.xbin;
    xbin.cells.resize(document.cells.size() * sizeof(editor::Cell));
    std::memcpy(xbin.cells.data(), document.cells.data(), xbin.cells.size());
    return blocks::EncodeXBin(xbin);
}

void WriteXBin(SaveJob& job) {
    dos::File file;
    if (!CreateOutputFile(job, file)) return;
    RestoreSaveCopy(job);
    std::vector<uint8_t> bytes = DocumentAsXBin(job.page, editor::pageLook);
    dos::Write(file, bytes.data(), bytes.size());
    FinishOutputFile(file, job);
}

}  // namespace output
