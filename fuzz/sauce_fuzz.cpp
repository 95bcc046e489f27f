// Reads arbitrary bytes as a file with a SAUCE record: a damaged record is dropped, never read
// past the file; one that is read must write back to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/sauce.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    std::optional<editor::Sauce> sauce = editor::ParseSauce(file);
    if (!sauce) return 0;
    std::string again = editor::EncodeSauce(*sauce, sauce->fileSize);
    std::optional<editor::Sauce> back = editor::ParseSauce(std::string(sauce->fileSize, ' ') + again);
    if (!back || back->title != sauce->title || back->comments.size() != sauce->comments.size())
        std::abort();
    return 0;
}
