#include "output/xbin.h"

#include "blocks/xbin.h"
#include "output/save.h"
#include "platform/dos.h"

namespace output {

std::vector<uint8_t> PageAsXBin(const editor::PageCopy& page, const editor::PageLook& look) {
    blocks::XBin xbin;
    xbin.width = editor::kColumns;
    xbin.height = editor::kRows;
    xbin.iceColours = look.iceColours;
    if (look.fromXBin) xbin.look = look.xbin;
    xbin.cells.assign(page.begin(), page.end());
    return blocks::EncodeXBin(xbin);
}

void WriteXBin(bool unattended) {
    dos::File file;
    if (!CreateOutputFile(std::string(".") + blocks::kXBinExtension, unattended, file)) return;
    RestoreSaveCopy();
    std::vector<uint8_t> bytes = PageAsXBin(saveCopy, editor::pageLook);
    dos::Write(file, bytes.data(), bytes.size());
    FinishOutputFile(file, unattended);
}

}  // namespace output
