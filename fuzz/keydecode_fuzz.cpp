// Decodes arbitrary terminal input in the pieces a terminal's reads might cut it into: every
// sequence, finished or not, gives keys or nothing, and the decoder never reads past its input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/keydecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    frontend::KeyDecoder decoder;
    decoder.shiftedFunctionKeys = data[0] & 1 ? frontend::ShiftedFunctionKeys::FromF11
                                              : frontend::ShiftedFunctionKeys::FromF13;
    // The first byte also says where the reads are cut: every (n + 1) bytes.
    size_t piece = (data[0] >> 1) + 1;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (size_t at = 0; at < input.size(); at += piece) {
        frontend::Decode(decoder, input.substr(at, piece));
        if (data[0] & 0x80) frontend::FlushPending(decoder);
    }
    frontend::FlushPending(decoder);
    return 0;
}
