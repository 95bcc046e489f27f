// The decoder's results on thousands of seeded random streams, held as digests in
// tests/import/decode_digests.txt: any change to what a byte stream decodes to shows here. The
// streams mix text, controls, well- and ill-formed sequences, overlong parameter text, many
// parameters and SAUCE trailers, on canvases of several sizes, fed whole and in random blocks.
// KLIM_RECORD_DIGESTS=FILE writes the digests of the decoder as it is instead of checking.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "blocks/import.h"
#include "editor/document.h"

namespace blocks {
namespace {

constexpr int kStreams = 3000;
const char kDigestFile[] = KLIM_SOURCE_DIR "/tests/import/decode_digests.txt";

// The generator's own choices from the raw engine output: the standard fixes mt19937's numbers,
// not those of its distributions.
struct Dice {
    std::mt19937 engine;
    uint32_t Below(uint32_t n) { return engine() % n; }
    bool OneIn(uint32_t n) { return Below(n) == 0; }
};

void AddNumber(Dice& dice, std::string& out) {
    if (dice.OneIn(8)) {
        out += std::to_string(dice.engine());  // beyond a byte: taken modulo 256
        return;
    }
    out += std::to_string(dice.Below(dice.OneIn(3) ? 10 : 110));
}

void AddSequence(Dice& dice, std::string& out) {
    out += "\x1b[";
    int parameters =
        dice.OneIn(20) ? 90 + static_cast<int>(dice.Below(40)) : static_cast<int>(dice.Below(5));
    for (int i = 0; i < parameters; ++i) {
        if (i > 0 || dice.OneIn(6)) out += dice.OneIn(12) ? ":" : ";";
        if (!dice.OneIn(5)) AddNumber(dice, out);
    }
    if (dice.OneIn(25)) out += std::string(200 + dice.Below(200), dice.OneIn(2) ? '7' : ';');
    if (dice.OneIn(10)) out += static_cast<char>(0x20 + dice.Below(0x21));  // not a final byte
    static const char kFinals[] = "ABCDHFsunJKmzaGfhl";
    out += dice.OneIn(10) ? static_cast<char>('A' + dice.Below(58))
                          : kFinals[dice.Below(sizeof kFinals - 1)];
}

void AddText(Dice& dice, std::string& out) {
    static const char kControls[] = "\r\n\x1a\x07\x08\x1b\t\0";
    int length = static_cast<int>(dice.Below(40));
    for (int i = 0; i < length; ++i) {
        if (dice.OneIn(12))
            out += kControls[dice.Below(sizeof kControls - 1)];
        else if (dice.OneIn(3))
            out += static_cast<char>(0xB0 + dice.Below(0x30));
        else
            out += static_cast<char>(0x20 + dice.Below(0x5F));
    }
}

void AddSauce(Dice& dice, std::string& out) {
    int comments = dice.OneIn(2) ? 0 : static_cast<int>(dice.Below(3));
    if (dice.OneIn(2)) out += '\x1a';
    if (comments > 0) out += "COMNT" + std::string(64 * comments, 'c');
    std::string record(kSauceRecordBytes, ' ');
    record.replace(0, 7, "SAUCE00");
    record[104] = static_cast<char>(comments);
    out += record;
}

std::string RandomStream(Dice& dice) {
    std::string out;
    int pieces = static_cast<int>(dice.Below(120));
    for (int i = 0; i < pieces; ++i) {
        switch (dice.Below(6)) {
            case 0:
            case 1: AddSequence(dice, out); break;
            case 2: out += static_cast<char>(dice.Below(256)); break;
            case 3: out += dice.OneIn(2) ? "\x1b" : "\r\n"; break;
            default: AddText(dice, out); break;
        }
    }
    if (dice.OneIn(10)) AddSauce(dice, out);
    return out;
}

struct Digest {
    uint64_t value = 1469598103934665603u;
    void Add(uint64_t byte) { value = (value ^ byte) * 1099511628211u; }
    void AddInt(int n) {
        for (int shift = 0; shift < 32; shift += 8) Add(static_cast<uint32_t>(n) >> shift & 0xFF);
    }
};

uint64_t DigestOfPlay(const editor::Document& document, const AnsiPen& pen, int bells) {
    Digest digest;
    digest.AddInt(document.width);
    digest.AddInt(document.height);
    for (const editor::Cell& cell : document.cells) {
        digest.Add(cell.ch);
        digest.Add(cell.attr);
    }
    digest.AddInt(pen.col);
    digest.AddInt(pen.row);
    digest.Add(pen.colour);
    digest.AddInt(bells);
    return digest.value;
}

AnsiDecodeOptions RandomOptions(Dice& dice) {
    static const int kWidths[] = {80, 80, 80, 40, 1, 132};
    static const int kHeights[] = {25, 25, 25, 1, 3, 100};
    int width = kWidths[dice.Below(6)], height = kHeights[dice.Below(6)];
    uint8_t fill = static_cast<uint8_t>(dice.Below(256));
    AnsiDecodeOptions options{editor::BlankDocument(width, height, fill), {}};
    options.start.col = 1 + static_cast<int>(dice.Below(static_cast<uint32_t>(width)));
    options.start.row = 1 + static_cast<int>(dice.Below(static_cast<uint32_t>(height)));
    options.start.colour = static_cast<uint8_t>(dice.Below(256));
    return options;
}

// The stream fed in random blocks, as a file is read; the trailer is cut off as DecodeAnsi does.
uint64_t DigestFedInBlocks(Dice& dice, const std::string& stream, AnsiDecodeOptions options,
                           int& bells) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    size_t tail = std::min(stream.size(), kMaxSauceTrailerBytes);
    size_t played = stream.size() - SauceTrailerBytes(bytes + stream.size() - tail, tail);
    AnsiDecoder decoder = StartAnsi(std::move(options));
    for (size_t at = 0; at < played;) {
        size_t block = std::min<size_t>(played - at, 1 + dice.Below(64));
        FeedAnsi(decoder, bytes + at, block);
        at += block;
    }
    FinishAnsi(decoder);
    bells = decoder.bells;
    return DigestOfPlay(decoder.document, decoder.pen, decoder.bells);
}

// Each stream's digest, fed in blocks; fed whole it must decode the same.
std::vector<uint64_t> DigestsOfStreams() {
    std::vector<uint64_t> digests;
    for (int i = 0; i < kStreams; ++i) {
        Dice dice{std::mt19937(static_cast<uint32_t>(i))};
        std::string stream = RandomStream(dice);
        AnsiDecodeOptions options = RandomOptions(dice);
        AnsiDecodeOptions copy = options;
        AnsiPen pen;
        editor::Document whole = DecodeAnsi(reinterpret_cast<const uint8_t*>(stream.data()),
                                            stream.size(), std::move(options), &pen);
        int bells = 0;
        digests.push_back(DigestFedInBlocks(dice, stream, std::move(copy), bells));
        EXPECT_EQ(DigestOfPlay(whole, pen, bells), digests.back()) << "stream " << i;
    }
    return digests;
}

TEST(DecodeDigests, EveryRandomStreamDecodesAsRecorded) {
    std::vector<uint64_t> digests = DigestsOfStreams();
    if (const char* record = std::getenv("KLIM_RECORD_DIGESTS")) {
        std::ofstream out(record);
        for (uint64_t digest : digests) out << std::hex << digest << "\n";
        GTEST_SKIP() << "recorded " << digests.size() << " digests to " << record;
    }
    std::ifstream in(kDigestFile);
    ASSERT_TRUE(in) << kDigestFile;
    std::vector<uint64_t> recorded;
    for (uint64_t digest; in >> std::hex >> digest;) recorded.push_back(digest);
    ASSERT_EQ(recorded.size(), digests.size());
    for (size_t i = 0; i < digests.size(); ++i)
        ASSERT_EQ(digests[i], recorded[i]) << "stream " << i << " decodes differently";
}

}  // namespace
}  // namespace blocks
