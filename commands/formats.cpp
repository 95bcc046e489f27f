// The format table. A new format is one row here and its reader or writer beside the others.
#include "editor/formats.h"

#include "blocks/import.h"
#include "blocks/native.h"
#include "blocks/xbin.h"
#include "output/ansi.h"
#include "output/assembler.h"
#include "output/png.h"
#include "output/save.h"
#include "output/source.h"
#include "output/text.h"
#include "output/xbin.h"

namespace editor {

namespace {

constexpr InputFormat kInputs[] = {
    {'A', "ANS", "[A]nsi", blocks::ReadTextFile},
    {'B', "BIN", "[B]inary", blocks::ReadNativeImage},
    {'S', "ASC", "A[S]CII", blocks::ReadTextFile},
    {'X', "XB", "", blocks::ReadXBin},
};

constexpr OutputFormat kOutputs[] = {
    {'N', "ANS", "Ansi Text File", true, output::WriteAnsiFile},
    {'P', "PAS", "PASCAL Source Code", true, output::WritePascalSource},
    {'B', "BAS", "BASIC Source Code", true, output::WriteBasicSource},
    {'A', "ASM", "Assembler Source Code", true, output::WriteAsmSource},
    {'C', "C", "C Source Code", true, output::WriteCSource},
    {'D', "BIN", "Raw Data (native format)", true, output::WriteNativeImage},
    {'S', "ASC", "ASCII file without colour", true, output::WriteAsciiText},
    {'O', "BAT", "DOS Prompt (batch file)", false, output::WritePromptBatch},
    {'H', "COM", "Huge Prompt (COM file)", false, output::WritePromptCom},
    {'G', "NGS", "Norton Guides Source", false, output::WriteNgSource},
    {'X', "XB", "", true, output::WriteXBin},
    {'I', "PNG", "", true, output::WritePng},
};

}  // namespace

const std::span<const InputFormat> kInputFormats = kInputs;
const std::span<const OutputFormat> kOutputFormats = kOutputs;

}  // namespace editor
