#include "draw/figlet.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/cp437.h"

namespace draw {

namespace {

// The header line: the signature, the hardblank right after it, then the letter height, the
// baseline, the longest line, the old layout and the number of comment lines that follow.
constexpr const char* kFigletSignature = "flf2a";
constexpr const char* kToiletSignature = "tlf2a";  // the same layout, letters in UTF-8
constexpr size_t kSignatureLength = 5;
constexpr int kMaxHeight = 25;  // a taller letter could never be drawn on the page
constexpr int kMaxWidth = 255;
constexpr int kFirstRequired = 32, kLastRequired = 126;
// The German letters that follow the required ones, as code points.
constexpr char32_t kGermanLetters[] = {0xC4, 0xD6, 0xDC, 0xE4, 0xF6, 0xFC, 0xDF};
constexpr uint8_t kSpace = 0x20, kInkAttr = 0x0F, kUnknownChar = '?';

using Line = std::u32string;

std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A line as characters: UTF-8 in a .tlf font, one byte each (Latin-1) otherwise.
Line Decode(const std::string& text, bool utf8) {
    Line out;
    for (size_t at = 0; at < text.size();) {
        char32_t cp = static_cast<uint8_t>(text[at]);
        size_t length = utf8 ? cp437::DecodeUtf8(text, at, cp) : 1;
        if (length == 0) {
            cp = static_cast<uint8_t>(text[at]);
            length = 1;
        }
        out += cp;
        at += length;
    }
    return out;
}

bool IsBlank(char32_t cp) { return cp == ' ' || (cp >= '\t' && cp <= '\r'); }

// The header's next whole number from at on, read as a C++ stream reads an int: blanks skipped,
// a sign, the digits; false (at left where it failed) when there is none or it does not fit.
bool ReadNumber(const std::string& text, size_t& at, int& value) {
    while (at < text.size() && IsBlank(static_cast<uint8_t>(text[at]))) ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    size_t first = at;
    long long magnitude = 0;
    long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    bool fits = true;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > limit) {
            fits = false;
            magnitude = limit;
        }
    }
    if (at == first || !fits) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

// A letter row without its trailing blanks and end marks.
Line StripRow(Line row) {
    while (!row.empty() && IsBlank(row.back())) row.pop_back();
    if (!row.empty()) {
        char32_t mark = row.back();
        while (!row.empty() && row.back() == mark) row.pop_back();
    }
    return row;
}

uint8_t CellChar(char32_t cp) {
    if (cp < 0x80) return static_cast<uint8_t>(cp);
    int byte = cp437::FromUnicode(cp);
    return byte < 0 ? kUnknownChar : static_cast<uint8_t>(byte);
}

// A letter's cell: the hardblank a drawn space, a blank a hole, anything else in ink.
void AddCell(FontSet& set, char32_t cp, char32_t hardblank) {
    if (cp == hardblank)
        set.data.insert(set.data.end(), {kSpace, kOpaqueSpaceAttr});
    else if (cp == U' ' || cp == 0)
        set.data.insert(set.data.end(), {kSpace, 0});
    else
        set.data.insert(set.data.end(), {CellChar(cp), kInkAttr});
}

struct Reading {
    const std::vector<std::string>& lines;
    bool utf8;
    char32_t hardblank;
    int height;
    size_t next;  // the line the next letter starts on
    FontSet& set;
    FigletLayout& layout;
};

// The layout bits of the header's full layout (or of its old layout when it has none).
constexpr int kSmushEqual = 1, kSmushLowline = 2, kSmushHierarchy = 4, kSmushPair = 8,
              kSmushBigX = 16, kSmushHardblank = 32, kKern = 64, kSmush = 128;
constexpr int kSmushRules = 63;

int LayoutOfOld(int oldLayout) {
    if (oldLayout == 0) return kKern;
    if (oldLayout < 0) return 0;
    return (oldLayout & 31) | kSmush;
}

bool Defined(const FontSet& set, uint8_t ch) {
    return std::any_of(set.entries.begin(), set.entries.begin() + set.count,
                       [ch](const GlyphEntry& e) { return e.ch == ch; });
}

// Reads the next letter's rows; false when the file ends first. The letter is added as ch
// unless keep is false (a character code page 437 cannot show) or there is no room.
bool ReadLetter(Reading& r, uint8_t ch, bool keep, std::string& problem) {
    if (r.next + r.height > r.lines.size()) return false;
    std::vector<Line> rows;
    size_t width = 0;
    for (int i = 0; i < r.height; ++i) {
        rows.push_back(StripRow(Decode(r.lines[r.next + i], r.utf8)));
        width = std::max(width, rows.back().size());
    }
    r.next += r.height;
    if (width > kMaxWidth) {
        problem = "a letter wider than 255 columns";
        return false;
    }
    if (!keep || r.set.count >= kMaxGlyphs || Defined(r.set, ch)) return true;
    r.layout.letterOf[ch] = static_cast<int>(r.layout.letters.size());
    r.layout.letters.push_back(rows);
    GlyphEntry& e = r.set.entries[r.set.count++];
    e.ch = ch;
    e.width = static_cast<uint8_t>(width);
    e.height = static_cast<uint8_t>(r.height);
    e.dataSize = static_cast<uint16_t>(2 * width * r.height);
    e.dataPos = static_cast<uint32_t>(r.set.data.size() + 1);
    for (const Line& row : rows)
        for (size_t k = 0; k < width; ++k)
            AddCell(r.set, k < row.size() ? row[k] : U' ', r.hardblank);
    return true;
}

// The code of a code-tagged letter's first line (decimal, 0x hex or 0 octal), if it has one.
bool TagCode(const std::string& line, long& code) {
    const char* start = line.c_str();
    char* end = nullptr;
    code = std::strtol(start, &end, 0);
    return end != start;
}

}  // namespace

bool ReadFiglet(const std::vector<uint8_t>& bytes, FontSet& set, std::string& problem) {
    std::vector<std::string> lines = SplitLines(bytes);
    const std::string header = lines.empty() ? "" : lines.front();
    bool toilet = header.rfind(kToiletSignature, 0) == 0;
    if (!toilet && header.rfind(kFigletSignature, 0) != 0) {
        problem = "not a FIGlet font (wrong signature)";
        return false;
    }
    if (header.size() <= kSignatureLength) {
        problem = "no hardblank in the header";
        return false;
    }
    // The numbers follow the hardblank, which in a .tlf font may take several bytes.
    char32_t hardblank = static_cast<uint8_t>(header[kSignatureLength]);
    size_t blankBytes = 1;
    if (toilet) {
        size_t length = cp437::DecodeUtf8(header, kSignatureLength, hardblank);
        if (length > 0)
            blankBytes = length;
        else
            hardblank = static_cast<uint8_t>(header[kSignatureLength]);
    }
    size_t at = kSignatureLength + blankBytes;
    int height = 0, baseline = 0, maxLength = 0, oldLayout = 0, comments = -1;
    if (!(ReadNumber(header, at, height) && ReadNumber(header, at, baseline) &&
          ReadNumber(header, at, maxLength) && ReadNumber(header, at, oldLayout) &&
          ReadNumber(header, at, comments)) ||
        comments < 0) {
        problem = "a header without its five numbers";
        return false;
    }
    int direction = 0, fullLayout = 0;
    bool hasFullLayout = ReadNumber(header, at, direction) && ReadNumber(header, at, fullLayout);
    if (height < 1 || height > kMaxHeight) {
        problem = "a letter height of " + std::to_string(height) + " (1 to 25 can be drawn)";
        return false;
    }
    static FontSet read;
    read = FontSet{};
    read.title = lines.size() > 1 ? lines[1].substr(0, 80) : "";
    read.mode = ColourMode::kMono;
    read.caseFlag = 1;
    read.lineHeight = static_cast<uint8_t>(height);
    auto layout = std::make_shared<FigletLayout>();
    layout->smushMode = hasFullLayout ? fullLayout : LayoutOfOld(oldLayout);
    layout->hardblank = hardblank;
    layout->letterOf.fill(-1);
    Reading r{lines, toilet, hardblank, height, 1 + static_cast<size_t>(comments), read, *layout};
    for (int ch = kFirstRequired; ch <= kLastRequired; ++ch) {
        if (!ReadLetter(r, static_cast<uint8_t>(ch), true, problem)) {
            if (problem.empty())
                problem = "the file ends before the letter of character " + std::to_string(ch);
            return false;
        }
    }
    bool more = true;
    for (char32_t german : kGermanLetters) {
        more = more && ReadLetter(r, CellChar(german), true, problem);
        if (!problem.empty()) return false;
    }
    long code = 0;
    while (more && r.next < lines.size() && TagCode(lines[r.next], code)) {
        ++r.next;
        int byte = code >= 0x80 && code <= 0x10FFFF ? cp437::FromUnicode(char32_t(code)) : -1;
        more = ReadLetter(r, static_cast<uint8_t>(std::max(byte, 0)), byte >= 0x80, problem);
        if (!problem.empty()) return false;
    }
    if (layout->smushMode & (kSmush | kKern)) read.figlet = layout;
    set = read;
    return true;
}

namespace {

bool In(char32_t ch, const char32_t* set) {
    for (; *set; ++set)
        if (ch == *set) return true;
    return false;
}

// What two touching characters become, or 0 when they cannot be smushed. Letters narrower than
// two columns are never smushed.
char32_t Smushed(const FigletLayout& f, char32_t left, char32_t right, size_t leftWidth,
                 size_t rightWidth) {
    if (left == U' ') return right;
    if (right == U' ') return left;
    int mode = f.smushMode;
    if (leftWidth < 2 || rightWidth < 2 || (mode & kSmush) == 0) return 0;
    char32_t blank = f.hardblank;
    if ((mode & kSmushRules) == 0) {  // universal smushing
        if (left == blank) return right;
        return right == blank ? left : right;
    }
    if ((mode & kSmushHardblank) && left == blank && right == blank) return left;
    if (left == blank || right == blank) return 0;
    if ((mode & kSmushEqual) && left == right) return left;
    if (mode & kSmushLowline) {
        if (left == U'_' && In(right, U"|/\\[]{}()<>")) return right;
        if (right == U'_' && In(left, U"|/\\[]{}()<>")) return left;
    }
    if (mode & kSmushHierarchy) {
        // Each class gives way to the classes after it.
        const char32_t* classes[] = {U"|", U"/\\", U"[]", U"{}", U"()", U"<>"};
        for (size_t c = 0; c + 1 < std::size(classes); ++c) {
            std::u32string later;
            for (size_t d = c + 1; d < std::size(classes); ++d) later += classes[d];
            if (In(left, classes[c]) && In(right, later.c_str())) return right;
            if (In(right, classes[c]) && In(left, later.c_str())) return left;
        }
    }
    if (mode & kSmushPair) {
        std::u32string pair{left, right};
        if (pair == U"[]" || pair == U"][" || pair == U"{}" || pair == U"}{" || pair == U"()" ||
            pair == U")(")
            return U'|';
    }
    if (mode & kSmushBigX) {
        if (left == U'/' && right == U'\\') return U'|';
        if (left == U'\\' && right == U'/') return U'Y';
        if (left == U'>' && right == U'<') return U'X';
    }
    return 0;
}

char32_t At(const std::u32string& row, size_t i) { return i < row.size() ? row[i] : 0; }

// How many columns a letter moves left into the line: as far as every row lets it.
size_t SmushAmount(const FigletLayout& f, const std::vector<std::u32string>& line,
                   const std::vector<std::u32string>& letter, size_t previousWidth) {
    size_t width = letter[0].size();
    long most = static_cast<long>(width), lineLength = static_cast<long>(line[0].size());
    for (size_t row = 0; row < letter.size(); ++row) {
        long end = static_cast<long>(line[row].size());
        char32_t left = At(line[row], end);
        while (end > 0 && (left == 0 || left == U' ')) left = At(line[row], --end);
        long start = 0;
        while (At(letter[row], start) == U' ') ++start;
        char32_t right = At(letter[row], start);
        long amount = start + lineLength - 1 - end;
        if (left == 0 || left == U' ')
            ++amount;
        else if (right != 0 && Smushed(f, left, right, previousWidth, width) != 0)
            ++amount;
        most = std::min(most, amount);
    }
    return static_cast<size_t>(std::max(most, 0L));
}

std::vector<std::u32string> ComposedRows(const FigletLayout& f, const std::string& text) {
    std::vector<std::u32string> line;
    size_t previousWidth = 0;
    for (char c : text) {
        int index = f.letterOf[static_cast<uint8_t>(c)];
        if (index < 0) continue;
        const std::vector<std::u32string>& letter = f.letters[index];
        if (line.empty()) line.assign(letter.size(), U"");
        size_t amount = SmushAmount(f, line, letter, previousWidth);
        size_t length = line[0].size();
        for (size_t row = 0; row < letter.size(); ++row) {
            std::u32string& out = line[row];
            for (size_t k = 0; k < amount && k < letter[row].size(); ++k) {
                if (length + k < amount || length - amount + k >= out.size()) continue;
                size_t at = length - amount + k;
                out[at] = Smushed(f, out[at], letter[row][k], previousWidth, letter[0].size());
            }
            if (amount < letter[row].size()) out += letter[row].substr(amount);
        }
        previousWidth = letter[0].size();
    }
    return line;
}

}  // namespace

void ComposeFigletLine(const FigletLayout& f, const std::string& text, FontSet& line) {
    std::vector<std::u32string> rows = ComposedRows(f, text);
    line = FontSet{};
    line.caseFlag = 1;
    size_t width = 0;
    for (const std::u32string& row : rows) width = std::max(width, row.size());
    if (rows.empty() || width > kMaxWidth) return;
    GlyphEntry& e = line.entries[line.count++];
    e.ch = kComposedLine;
    e.width = static_cast<uint8_t>(width);
    e.height = static_cast<uint8_t>(rows.size());
    e.dataSize = static_cast<uint16_t>(2 * width * rows.size());
    for (const std::u32string& row : rows)
        for (size_t k = 0; k < width; ++k)
            AddCell(line, k < row.size() ? row[k] : U' ', f.hardblank);
}

}  // namespace draw
