// The format table. A new format is one row here and its reader or encoder beside the others;
// the save protocol (output/save.cpp) does the rest.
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

// Fields are filled by position: the letter, the extension, the menu label with that same letter
// in brackets, then the reader. A reader is handed its own row, so ReadTextFile can serve both ANS
// and ASC, and the extension must stay right because a reader such as blocks::ReadXBin builds its
// picker mask from it.
constexpr InputFormat kInputs[] = {
    {'A', "ANS", "[A]nsi", blocks::ReadTextFile},
    {'B', "BIN", "[B]inary", blocks::ReadNativeImage},
    {'S', "ASC", "A[S]CII", blocks::ReadTextFile},
};

// Kept apart from kInputs so that code walking that table doesn't meet these rows. The UTF row has
// a fifth field, "ANS", the same extension its output row names in formOf; the XB row leaves it at
// its default.
constexpr InputFormat kUnlistedInputs[] = {
    {'U', "UTF", "[U]TF-8", blocks::ReadUtf8Ansi, "ANS"},
    {'X', "XB", "[X]Bin", blocks::ReadXBin},
};

using Cells = SavedCells;
using Sauce = SauceTrailerKind;

// Designated initialisers must follow the order in which OutputFormat declares its fields, and a
// field left out takes its default, so a row names just what it needs. Letters are separate from
// the input ones: 'A' reads ANSI but writes assembler, and 'B' reads BIN but writes BASIC, while
// BIN is written under 'D'. Keep each letter unique here and in kUnlistedOutputs.
constexpr OutputFormat kOutputs[] = {
    {.letter = 'N',
     .extension = "ANS",
     .menuName = "Ansi Text File",
     .fromCommandLine = true,
     .write = output::EncodeAnsiFile,
     .cells = Cells::kRows,
     .sauce = Sauce::kAnsi,
     .ask = output::AskAnsiFile,
     .afterEncoding = output::ShowSavedGlyphs},
    {.letter = 'P',
     .extension = "PAS",
     .menuName = "PASCAL Source Code",
     .fromCommandLine = true,
     .write = output::EncodePascalSource,
     .cells = Cells::kPageRows,
     .windowMenuName = "PASCAL Source (window)"},
    {.letter = 'B',
     .extension = "BAS",
     .menuName = "BASIC Source Code",
     .fromCommandLine = true,
     .write = output::EncodeBasicSource,
     .cells = Cells::kPageRows,
     .ask = output::AskBasicNumbering,
     .asksBeforeCheck = true,
     .windowMenuName = "BASIC Source (window)"},
    {.letter = 'A',
     .extension = "ASM",
     .menuName = "Assembler Source Code",
     .fromCommandLine = true,
     .write = output::EncodeAsmSource,
     .cells = Cells::kPageRows,
     .ask = output::StartAsmDataFile,
     .windowMenuName = "Assembler Source (window)"},
    {.letter = 'C',
     .extension = "C",
     .menuName = "C Source Code",
     .fromCommandLine = true,
     .write = output::EncodeCSource,
     .cells = Cells::kPageRows,
     .windowMenuName = "C Source Code (window)"},
    {.letter = 'D',
     .extension = "BIN",
     .menuName = "Raw Data (native format)",
     .fromCommandLine = true,
     .write = output::EncodeNativeImage,
     .cells = Cells::kDocument,
     .sauce = Sauce::kBinary},
    {.letter = 'S',
     .extension = "ASC",
     .menuName = "ASCII file without colour",
     .fromCommandLine = true,
     .write = output::EncodeAsciiFile,
     .cells = Cells::kRows,
     .sauce = Sauce::kAscii},
    {.letter = 'O',
     .extension = "BAT",
     .menuName = "DOS Prompt (batch file)",
     .fromCommandLine = false,
     .write = output::EncodePromptBatch,
     .cells = Cells::kRows,
     .ask = output::AskPromptBatch,
     .alwaysAsks = true,
     .afterEncoding = output::ShowSavedGlyphs,
     .windowMenuName = "DOS Prompt (window)"},
    {.letter = 'H',
     .extension = "COM",
     .menuName = "Huge Prompt (COM file)",
     .fromCommandLine = false,
     .write = output::EncodePromptCom,
     .cells = Cells::kRows,
     .ask = output::AskPromptCom,
     .alwaysAsks = true,
     .afterEncoding = output::ShowSavedGlyphs,
     .windowMenuName = "Huge Prompt (window)"},
    {.letter = 'G',
     .extension = "NGS",
     .menuName = "Norton Guides Source",
     .fromCommandLine = false,
     .write = output::EncodeNgFile,
     .cells = Cells::kPageRectangle,
     .windowMenuName = "Norton Guides (window)"},
};

// These rows set no ask, afterEncoding or windowMenuName, and all can be used from the command
// line. PNG is write-only: neither input table has a row for it.
constexpr OutputFormat kUnlistedOutputs[] = {
    {.letter = 'U',
     .extension = "UTF",
     .menuName = "UTF-8 ANSI",
     .fromCommandLine = true,
     .write = output::EncodeUtf8AnsiFile,
     .cells = Cells::kRows,
     .formOf = "ANS"},
    {.letter = 'X',
     .extension = "XB",
     .menuName = "XBin (compressed)",
     .fromCommandLine = true,
     .write = output::EncodeXBinFile,
     .cells = Cells::kDocument},
    {.letter = 'I',
     .extension = "PNG",
     .menuName = "PNG picture",
     .fromCommandLine = true,
     .write = output::EncodePngFile,
     .cells = Cells::kDocument},
};

}  // namespace

// The arrays are local to this file, so other code reaches them through these spans. Each span
// takes its length from its array, so an added row is counted without another edit.
const std::span<const InputFormat> kInputFormats = kInputs;
const std::span<const OutputFormat> kOutputFormats = kOutputs;
// A lookup that has to find U or X must search this span as well as kInputFormats.
const std::span<const InputFormat> kUnlistedInputFormats = kUnlistedInputs;
const std::span<const OutputFormat> kUnlistedOutputFormats = kUnlistedOutputs;

}  // namespace editor
