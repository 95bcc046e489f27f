#include "output/assembler.h"

#include "output/save.h"
#include "output/source.h"
#include "platform/dos.h"

namespace output {

namespace {

// The data lines wait here until the code is complete, since they follow it.
constexpr const char* kDataExtension = ".$$$";
constexpr ProgressLine kProgress = {" Saving ASSEMBLER : ", 59};

// Source columns: labels from 1, instructions from 19, operands from 29.
constexpr size_t kLabelWidth = 18;
constexpr size_t kMnemonicWidth = 10;
// The string labels' numbers are padded so that their db starts in the instruction column.
constexpr size_t kMessageNumberWidth = 14;
constexpr size_t kCallWidth = 20;  // "write_string" and the space before its comment
constexpr size_t kCommentWidth = 28;

// One source line: a directive or label alone, or an instruction with its operands.
struct Statement {
    const char* label;
    const char* mnemonic = "";
    const char* operands = "";
};

constexpr Statement kHead[] = {
    {"DOSSEG"},
    {""},
    {".MODEL SMALL"},
    {""},
    {".STACK 64"},
    {""},
    {".CODE"},
    {""},
    {"write_string", "proc"},
    {"", "push", "ax"},
    {"", "push", "dx"},
    {"", "push", "si"},
    {"", "pushf"},
    {"", "cld"},
    {"", "mov", "si, dx"},
    {"string_loop:", "lodsb"},
    {"", "or", "al, al"},
    {"", "jz", "end_of_string"},
    {"", "mov", "dl, al"},
    {"", "call", "write_char"},
    {"", "jmp", "string_loop"},
    {"end_of_string:", "popf"},
    {"", "pop", "si"},
    {"", "pop", "dx"},
    {"", "pop", "ax"},
    {"", "ret"},
    {"write_string", "endp"},
    {""},
    {"write_char", "proc"},
    {"", "push", "ax"},
    {"", "push", "bx"},
    {"", "push", "dx"},
    {"", "push", "es"},
    {"", "mov", "ax, 0b800h"},
    {"", "mov", "es, ax"},
    {"", "mov", "bx, screen_ptr"},
    {"", "mov", "dh, attrib"},
    {"", "mov", "es:[bx], dx"},
    {"", "call", "cursor_right"},
    {"", "pop", "es"},
    {"", "pop", "dx"},
    {"", "pop", "bx"},
    {"", "pop", "ax"},
    {"", "ret"},
    {"write_char", "endp"},
    {""},
    {"clear_screen", "proc"},
    {"", "push", "ax"},
    {"", "push", "bx"},
    {"", "push", "cx"},
    {"", "push", "dx"},
    {"", "xor", "al, al"},
    {"", "xor", "cx, cx"},
    {"", "mov", "dh, 24"},
    {"", "mov", "dl, 79"},
    {"", "mov", "bh, 7"},
    {"", "mov", "ah, 6"},
    {"", "int", "10h"},
    {"", "pop", "dx"},
    {"", "pop", "cx"},
    {"", "pop", "bx"},
    {"", "pop", "ax"},
    {"", "ret"},
    {"clear_screen", "endp"},
    {""},
    {"cursor_right", "proc"},
    {"", "inc", "screen_ptr"},
    {"", "inc", "screen_ptr"},
    {"", "ret"},
    {"cursor_right", "endp"},
    {""},
    {"goto_xy", "proc"},
    {"", "push", "ax"},
    {"", "push", "bx"},
    {"", "mov", "al, dh"},
    {"", "mov", "bl, 80"},
    {"", "mul", "bl"},
    {"", "add", "al, dl"},
    {"", "adc", "ah, 0"},
    {"", "shl", "ax, 1"},
    {"", "mov", "screen_ptr, ax"},
    {"", "pop", "bx"},
    {"", "pop", "ax"},
    {"", "ret"},
    {"goto_xy", "endp"},
    {""},
    {"start", "proc"},
    {"", "mov", "ax, dgroup"},
    {"", "mov", "ds, ax"},
    {"", "call", "clear_screen"},
    {""},
    {""},
    {""},
};

// Hides the cursor, waits for a key, puts the cursor back, clears the screen and exits.
constexpr Statement kTail[] = {
    {"", "mov", "ah, 01h"},
    {"", "mov", "cx, 2020h"},
    {"", "int", "10h"},
    {"", "mov", "ah, 00h"},
    {"", "int", "16h"},
    {"", "mov", "ah, 01h"},
    {"", "mov", "cx, 0607h"},
    {"", "int", "10h"},
    {"", "call", "clear_screen"},
    {"", "mov", "ah, 4ch"},
    {"", "Int", "21h"},
    {"start", "endp"},
    {""},
    {".DATA"},
    {""},
    {"attrib", "db  0"},
    {"screen_ptr", "dw  0"},
};

constexpr Statement kEnd[] = {
    {""},
    {" end start"},
};

// Bytes that would end a source line where the assembler reads it, or the file itself.
constexpr std::array<uint8_t, 3> kLineBreakers = {0x0A, 0x0D, 0x1A};
constexpr char kQuote = '\'';
constexpr uint8_t kNul = 0x00;
constexpr uint8_t kBlank = 0x20;  // and every control code below it

std::string TrimBlanks(const std::string& text) {
    auto blank = [](char ch) { return static_cast<uint8_t>(ch) <= kBlank; };
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool BreaksLine(uint8_t ch) {
    for (uint8_t breaker : kLineBreakers)
        if (ch == breaker) return true;
    return false;
}

std::string PadRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Format(const std::string& label, const std::string& mnemonic,
                   const std::string& operands) {
    if (mnemonic.empty()) return label + kLineEnd;
    if (operands.empty()) return PadRight(label, kLabelWidth) + mnemonic + kLineEnd;
    return PadRight(label, kLabelWidth) + PadRight(mnemonic, kMnemonicWidth) + operands + kLineEnd;
}

std::string Instruction(const std::string& mnemonic, const std::string& operands) {
    return Format("", mnemonic, operands);
}

template <size_t N>
std::string Lines(const Statement (&statements)[N]) {
    std::string text;
    for (const Statement& s : statements) text += Format(s.label, s.mnemonic, s.operands);
    return text;
}

// What the call's comment says about a run: its text, or how many blanks it paints.
std::string RunComment(const AttributeRun& run) {
    std::string text = TrimBlanks(run.cells);
    if (text.empty()) return std::to_string(run.cells.size()) + " space(s).";
    text = PadRight(text.substr(0, kCommentWidth), kCommentWidth);
    for (char& ch : text)
        if (BreaksLine(static_cast<uint8_t>(ch)) || ch == kNul) ch = ' ';
    return text;
}

std::string RunCode(const AttributeRun& run, int message) {
    std::string code;
    if (run.firstOfAttr) code += Instruction("mov", "attrib ," + std::to_string(run.attr));
    code += Instruction("mov", "dh, " + std::to_string(run.row - 1));
    code += Instruction("mov", "dl, " + std::to_string(run.col - 1));
    code += Instruction("call", "goto_xy");
    code += Instruction("lea", "dx, mess" + std::to_string(message));
    code += Instruction("call", PadRight("write_string", kCallWidth) + "; " + RunComment(run));
    return code + kLineEnd;
}

std::string RunData(const AttributeRun& run, int message) {
    return "mess" + PadRight(std::to_string(message), kMessageNumberWidth) + "db         " +
           AsmStringItems(run.text) + ",0" + kLineEnd;
}

// The data file's name: the .ASM file's, with its own extension, in the same folder.
std::string DataName(const std::string& asmPath) {
    size_t dot = dos::ExtensionDot(asmPath);
    return asmPath.substr(0, dot) + kDataExtension;
}

}  // namespace

std::string AsmStringItems(const std::string& text) {
    std::string items;
    bool quoted = false;
    for (char ch : text) {
        uint8_t byte = static_cast<uint8_t>(ch);
        if (BreaksLine(byte)) {
            if (quoted) items += kQuote;
            if (!items.empty()) items += ',';
            items += std::to_string(byte);
            quoted = false;
            continue;
        }
        if (!quoted) {
            if (!items.empty()) items += ',';
            items += kQuote;
            quoted = true;
        }
        if (ch == kQuote) items += kQuote;
        items += byte == kNul ? ' ' : ch;
    }
    if (quoted) items += kQuote;
    return items;
}

Encoded EncodeAsmSource(const editor::Document& document, const OutputArea& area,
                        const OutputOptions& options) {
    std::string code = Lines(kHead), data;
    int message = 0;
    ScanAttributeRuns(document, area, kProgress, options, [&](const AttributeRun& run) {
        code += RunCode(run, message);
        data += RunData(run, message);
        ++message;
    });
    return {code + Lines(kTail) + data + Lines(kEnd), {}};
}

// The data lines are kept in memory; the data file the program has always made beside the
// source lives while the writer runs all the same, so that it replaces a file of that name.
bool StartAsmDataFile(SaveJob& job) {
    std::string dataName = DataName(dos::ResolveName(TargetPath(job)));
    if (!dos::Create(dataName, job.scratch)) {
        ReportWriteFailure(job, dataName, job.scratch);
        return false;
    }
    job.scratchName = dataName;
    return true;
}

}  // namespace output
