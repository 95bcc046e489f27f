#include "output/png.h"

#include <ansilove.h>
#include <sys/mman.h>

#include "editor/startup.h"
#include "output/save.h"
#include "output/xbin.h"
#include "platform/dos.h"

namespace output {

namespace {

using Renderer = int (*)(ansilove_ctx*, ansilove_options*);

// The library takes its input as a mapped file; it reads our buffer instead and must not unmap
// it when it cleans up.
bool Render(Renderer renderer, const std::vector<uint8_t>& input, ansilove_options options,
            std::vector<uint8_t>& png, std::string& error) {
    ansilove_ctx ctx;
    ansilove_options defaults;
    ansilove_init(&ctx, &defaults);
    ctx.buffer = const_cast<uint8_t*>(input.data());
    ctx.length = ctx.maplen = input.size();
    bool ok = renderer(&ctx, &options) == 0 && ctx.png.buffer != nullptr;
    if (ok) {
        png.assign(ctx.png.buffer, ctx.png.buffer + ctx.png.length);
    } else {
        error = std::string("the picture could not be drawn: ") + ansilove_error(&ctx);
    }
    ctx.buffer = static_cast<uint8_t*>(MAP_FAILED);
    ansilove_clean(&ctx);
    return ok;
}

// The library's scale factor: 0 draws each pixel once.
uint8_t ScaleFactor(int scale) { return scale > 1 ? static_cast<uint8_t>(scale) : 0; }

}  // namespace

bool RenderCellsPng(const std::vector<uint8_t>& cells, int columns, const PngOptions& options,
                    std::vector<uint8_t>& png, std::string& error) {
    ansilove_options library{};
    library.bits = static_cast<uint8_t>(options.spacing);
    library.icecolors = options.iceColours;
    library.columns = static_cast<int16_t>(columns);
    library.font = ANSILOVE_FONT_CP437;
    library.scale_factor = ScaleFactor(options.scale);
    return Render(ansilove_binary, cells, library, png, error);
}

bool RenderXBinPng(const std::vector<uint8_t>& xbin, int scale, std::vector<uint8_t>& png,
                   std::string& error) {
    ansilove_options library{};
    library.bits = 8;
    library.font = ANSILOVE_FONT_CP437;
    library.scale_factor = ScaleFactor(scale);
    return Render(ansilove_xbin, xbin, library, png, error);
}

bool RenderPagePng(const editor::PageCopy& page, const editor::PageLook& look,
                   const PngSettings& settings, std::vector<uint8_t>& png, std::string& error) {
    if (look.fromXBin) return RenderXBinPng(PageAsXBin(page, look), settings.scale, png, error);
    PngOptions options;
    options.spacing = settings.spacing != 0 ? settings.spacing : kDefaultSpacing;
    options.iceColours = look.iceColours;
    options.scale = settings.scale;
    std::vector<uint8_t> cells(page.begin(), page.end());
    return RenderCellsPng(cells, editor::kColumns, options, png, error);
}

// The picture is drawn before the file is started, so that a refusal leaves nothing behind.
void WritePng(bool unattended) {
    std::string extension = std::string(".") + kPngExtension;
    if (!ConfirmOverwrite(extension, unattended)) return;
    RestoreSaveCopy();
    std::vector<uint8_t> png;
    std::string error;
    if (!RenderPagePng(saveCopy, editor::pageLook, pngSettings, png, error)) {
        if (unattended)
            editor::ConversionFailed(error);
        else
            ReportWriteFailure(false, "");
        RestoreSaveCopy();
        return;
    }
    dos::File file;
    if (!StartOutputFile(extension, unattended, file)) return;
    dos::Write(file, png.data(), png.size());
    FinishOutputFile(file, unattended);
}

}  // namespace output
