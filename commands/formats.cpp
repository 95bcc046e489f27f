// The format table. A new format is one row here and its reader or writer beside the others.
#include "editor/formats.h"

#include "blocks/import.h"
#include "blocks/native.h"
#include "blocks/utf8ansi.h"
#include "blocks/xbin.h"
#include "output/ansi.h"
#include "output/assembler.h"
#include "output/png.h"
#include "output/save.h"
#include "output/source.h"
#include "output/text.h"
#include "output/utf8ansi.h"
#include "output/xbin.h"

namespace editor {

namespace {

constexpr InputFormat kInputs[] = {
    {'A', "ANS", "[A]nsi", blocks::ReadTextFile},
    {'B', "BIN", "[B]inary", blocks::ReadNativeImage},
    {'S', "ASC", "A[S]CII", blocks::ReadTextFile},
};

constexpr InputFormat kUnlistedInputs[] = {
    {'U', "UTF", "[U]TF-8", blocks::ReadUtf8Ansi, "ANS"},
    {'X', "XB", "[X]Bin", blocks::ReadXBin},
};

constexpr OutputFormat kOutputs[] = {
    {'N', "ANS", "Ansi Text File", true, output::WriteAnsiFile},
    {'P', "PAS", "PASCAL Source Code", true, output::WritePascalSource, "PASCAL Source (window)"},
    {'B', "BAS", "BASIC Source Code", true, output::WriteBasicSource, "BASIC Source (window)"},
    {'A', "ASM", "Assembler Source Code", true, output::WriteAsmSource,
     "Assembler Source (window)"},
    {'C', "C", "C Source Code", true, output::WriteCSource, "C Source Code (window)"},
    {'D', "BIN", "Raw Data (native format)", true, output::WriteNativeImage},
    {'S', "ASC", "ASCII file without colour", true, output::WriteAsciiText},
    {'O', "BAT", "DOS Prompt (batch file)", false, output::WritePromptBatch, "DOS Prompt (window)"},
    {'H', "COM", "Huge Prompt (COM file)", false, output::WritePromptCom, "Huge Prompt (window)"},
    {'G', "NGS", "Norton Guides Source", false, output::WriteNgSource, "Norton Guides (window)"},
};

constexpr OutputFormat kUnlistedOutputs[] = {
    {'U', "UTF", "UTF-8 ANSI", true, output::WriteUtf8Ansi, nullptr, "ANS"},
    {'X', "XB", "XBin (compressed)", true, output::WriteXBin},
    {'I', "PNG", "PNG picture", true, output::WritePng},
};

}  // namespace

const std::span<const InputFormat> kInputFormats = kInputs;
const std::span<const OutputFormat> kOutputFormats = kOutputs;
const std::span<const InputFormat> kUnlistedInputFormats = kUnlistedInputs;
const std::span<const OutputFormat> kUnlistedOutputFormats = kUnlistedOutputs;

}  // namespace editor
