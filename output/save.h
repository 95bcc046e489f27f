// The save dialog: the name field, the "File Formats" menu, and the output file protocol that
// every format's row goes through (the overwrite question, the writer's own questions, the
// output area, the encoder, the temporary file and its rename, the SAUCE trailer).
#pragma once

#include <cstdint>
#include <string>

#include "editor/document.h"
#include "editor/formats.h"
#include "editor/screen.h"
#include "output/encode.h"
#include "platform/dos.h"
#include "platform/geometry.h"

namespace output {

// Text and source files are DOS text files.
constexpr const char* kLineEnd = "\r\n";

// One save, as the dialog hands it to the save protocol.
struct SaveJob {
    std::string name;         // the current file name, without extension
    std::string extension;    // the format's, with its dot
    std::string exactName;    // a command-line save writes to this name as typed; else empty
    bool unattended = false;  // from the command line: nothing is asked, failures end the run
    OutputArea area;          // chosen by SelectOutputArea
    editor::Document page;    // the working screen as it was when the save began
    OutputOptions options;    // the options now, with the writer's answers once asked
    // A quick save (F12): no overwrite question, the answers and the area as remembered.
    bool quick = false;
    bool automaticArea = true;  // the area is the automatic one, else chosenArea
    OutputArea chosenArea;
    // A file a writer keeps beside its output while it saves (made by its questions step), and
    // its name; the protocol drops it and deletes that name when the save ends.
    dos::File scratch;
    std::string scratchName;
    // Where an unattended save's file goes, as the check before its questions found it: nothing
    // is asked between the two, so the create need not look the name up again.
    std::string checkedTarget;
};

// The file the job writes: the name as typed from the command line (or remembered for a quick
// save), else name and extension.
std::string TargetPath(const SaveJob& job);

// What a quick save repeats: the last save of this run, with its file, format, options, answers
// and area; loads, the number of loads the editor had made by then.
struct QuickSave {
    bool saved = false;
    std::string path;
    char letter = 0;
    OutputOptions options;
    OutputArea area;
    bool automaticArea = true;
    int loads = 0;
};
extern QuickSave& quickSave;

// F12: the document saved again as the last save or load of this run had it, through the same
// protocol, asking only what must be asked not to lose rows; with neither, the Alt-S dialog.
void QuickSaveScreen();

void SaveScreen(const std::string& name, char letter);
// The protocol for a job whose name and extension are set, in the format of the row.
void Save(SaveJob& job, const editor::OutputFormat& format);
// The output options as the editor and the command line have them now.
OutputOptions OptionsNow();
void ShowFormatMenu();
void EditOutputOptions();
// The output area: chosen with the keys when attended, else the automatic one. The first form
// leaves it in area (the last selection) and says whether that is the automatic one (unattended,
// or Tab), the second in the job.
extern OutputArea& area;
bool SelectOutputArea(bool unattended, bool columnsAdjustable);
void SelectOutputArea(SaveJob& job, bool columnsAdjustable);
// The native image's encoder: the cells of the area's rows as they lie in memory.
Encoded EncodeNativeImage(const editor::Document& document, const OutputArea& area,
                          const OutputOptions& options);

// What follows a saved file's data of dataBytes: the page's SAUCE record for a file of that kind
// holding rows rows of width columns, or nothing when the page has none (or, for a native image,
// keeps it to text files).
std::string SauceTrailer(const editor::Document& page, editor::SauceFile kind, size_t dataBytes,
                         int rows, int width);

// Writers put the working screen back as the save found it after their prompts.
void RestoreSaveCopy(const SaveJob& job);

// The failure message of the protocol, for a file the save could not create or write: on row 25,
// or from the command line as the conversion's failure; file tells why it failed.
void ReportWriteFailure(const SaveJob& job, const std::string& path, const dos::File& file);

}  // namespace output
