#include "output/png.h"

#include <ansilove.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <cstring>

#include "output/xbin.h"

namespace output {

namespace {

// The renderer and the image libraries under it are loaded on the first picture: they are
// dozens of shared libraries that every other start of the program would pay for.
constexpr const char* kLibraryName = "libansilove.so.1";

struct Library {
    decltype(&ansilove_init) init = nullptr;
    decltype(&ansilove_error) error = nullptr;
    decltype(&ansilove_clean) clean = nullptr;
    decltype(&ansilove_binary) binary = nullptr;
    decltype(&ansilove_xbin) xbin = nullptr;
};

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

const Library* LoadLibrary(std::string& error) {
    static Library library;
    static bool loaded = false;
    if (loaded) return &library;
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr && Find(handle, "ansilove_init", library.init) &&
        Find(handle, "ansilove_error", library.error) &&
        Find(handle, "ansilove_clean", library.clean) &&
        Find(handle, "ansilove_binary", library.binary) &&
        Find(handle, "ansilove_xbin", library.xbin)) {
        loaded = true;
        return &library;
    }
    error = std::string("cannot draw pictures without ") + kLibraryName + " (package libansilove1)";
    return nullptr;
}

using Renderer = decltype(&ansilove_binary);

// The library takes its input as a mapped file; it reads our buffer instead and must not unmap
// it when it cleans up.
bool Render(const Library& library, Renderer renderer, const std::vector<uint8_t>& input,
            ansilove_options options, std::vector<uint8_t>& png, std::string& error) {
    ansilove_ctx ctx;
    ansilove_options defaults;
    library.init(&ctx, &defaults);
    ctx.buffer = const_cast<uint8_t*>(input.data());
    ctx.length = ctx.maplen = input.size();
    bool ok = renderer(&ctx, &options) == 0 && ctx.png.buffer != nullptr;
    if (ok) {
        png.assign(ctx.png.buffer, ctx.png.buffer + ctx.png.length);
    } else {
        error = std::string("the picture could not be drawn: ") + library.error(&ctx);
    }
    ctx.buffer = static_cast<uint8_t*>(MAP_FAILED);
    library.clean(&ctx);
    return ok;
}

// The library's scale factor: 0 draws each pixel once.
uint8_t ScaleFactor(int scale) { return scale > 1 ? static_cast<uint8_t>(scale) : 0; }

}  // namespace

bool PreparePictures() {
    std::string error;
    return LoadLibrary(error) != nullptr;
}

bool RenderCellsPng(const std::vector<uint8_t>& cells, int columns, const PngOptions& options,
                    std::vector<uint8_t>& png, std::string& error) {
    ansilove_options library{};
    library.bits = static_cast<uint8_t>(options.spacing);
    library.icecolors = options.iceColours;
    library.columns = static_cast<int16_t>(columns);
    library.font = ANSILOVE_FONT_CP437;
    library.scale_factor = ScaleFactor(options.scale);
    const Library* loaded = LoadLibrary(error);
    return loaded != nullptr && Render(*loaded, loaded->binary, cells, library, png, error);
}

bool RenderXBinPng(const std::vector<uint8_t>& xbin, int scale, std::vector<uint8_t>& png,
                   std::string& error) {
    ansilove_options library{};
    library.bits = 8;
    library.font = ANSILOVE_FONT_CP437;
    library.scale_factor = ScaleFactor(scale);
    const Library* loaded = LoadLibrary(error);
    return loaded != nullptr && Render(*loaded, loaded->xbin, xbin, library, png, error);
}

bool RenderDocumentPng(const editor::Document& document, const PageStyle& style,
                       const PngSettings& settings, std::vector<uint8_t>& png, std::string& error) {
    if (style.look.fromXBin) {
        std::vector<uint8_t> xbin = DocumentAsXBin(document, style.look, style.iceColours);
        return RenderXBinPng(xbin, settings.scale, png, error);
    }
    PngOptions options;
    options.spacing = settings.spacing != 0 ? settings.spacing
                      : style.spacing != 0  ? style.spacing
                                            : kDefaultSpacing;
    options.iceColours = style.iceColours;
    options.scale = settings.scale;
    std::vector<uint8_t> cells(document.cells.size() * sizeof(editor::Cell));
    std::memcpy(cells.data(), document.cells.data(), cells.size());
    return RenderCellsPng(cells, document.width, options, png, error);
}

Encoded EncodePngFile(const editor::Document& document, const OutputArea&,
                      const OutputOptions& options) {
    PageStyle style{options.look, document.iceColours, options.sauceSpacing};
    std::vector<uint8_t> png;
    Encoded encoded;
    if (RenderDocumentPng(document, style, options.png, png, encoded.failure))
        encoded.bytes.assign(png.begin(), png.end());
    else if (encoded.failure.empty())
        encoded.failure = "the picture could not be drawn";
    return encoded;
}

}  // namespace output
