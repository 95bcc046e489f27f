// The save dialog: the name field, the "File Formats" menu and its dispatch to the format's
// writer, the pieces every writer shares (the job, the output file protocol, the output area)
// and the writers of the native image and the ANSI targets.
#pragma once

#include <cstdint>
#include <string>

#include "editor/document.h"
#include "editor/screen.h"
#include "platform/dos.h"
#include "platform/geometry.h"

namespace output {

// Text and source files are DOS text files.
constexpr const char* kLineEnd = "\r\n";

// What the ANSI writer produces; anything but an ANSI file only for the length of one save.
enum class AnsiTarget : uint8_t { kAnsiFile = 0, kPromptBatch = 1, kPromptCom = 2 };

// Rows top..end-1 (1-based) are saved; left and right are 0-based inclusive columns, read only
// by the writers that save part of a row.
constexpr int kAreaEnd = geometry::kRows + 1;
constexpr int kAreaRight = geometry::kColumns - 3;  // the last two columns are never saved
struct OutputArea {
    int top = 1, end = kAreaEnd;
    int left = 0, right = kAreaRight;
};

// One save, as the dialog hands it to the format's writer.
struct SaveJob {
    std::string name;         // the current file name, without extension
    std::string extension;    // the format's, with its dot
    std::string exactName;    // a command-line save writes to this name as typed; else empty
    bool unattended = false;  // from the command line: nothing is asked, failures end the run
    AnsiTarget ansiTarget = AnsiTarget::kAnsiFile;
    OutputArea area;        // chosen by SelectOutputArea
    editor::Document page;  // the working screen as it was when the save began
};

// The file the job writes: the name as typed from the command line, else name and extension.
std::string TargetPath(const SaveJob& job);

void SaveScreen(const std::string& name, char letter);
void ShowFormatMenu();
void EditOutputOptions();
// The output area: chosen with the keys when attended, else the automatic one. The first form
// leaves it in area (the last selection), the second in the job.
extern OutputArea& area;
void SelectOutputArea(bool unattended, bool columnsAdjustable);
void SelectOutputArea(SaveJob& job, bool columnsAdjustable);
// The cells a writer of whole documents saves, with their rows in the job's area: a document
// taller than the page all of it, else the page as SelectOutputArea chooses its rows.
uint8_t* SelectSavedRows(SaveJob& job);

// The writers of the formats that have no unit of their own.
void WriteAnsiFile(SaveJob& job);
void WritePromptBatch(SaveJob& job);
void WritePromptCom(SaveJob& job);
void WriteNativeImage(SaveJob& job);

// What follows a saved file's data of dataBytes: the page's SAUCE record for a file of that kind
// holding rows rows, or nothing when the page has none (or, for a native image, keeps it to text
// files).
std::string SauceTrailer(const editor::Document& page, editor::SauceFile kind, size_t dataBytes,
                         int rows);

// Writers put the working screen back as the save found it after their prompts.
void RestoreSaveCopy(const SaveJob& job);

// The output file protocol: asks before overwriting (unless unattended) and starts the job's
// target file. False when the save ends here; the working screen is then restored.
bool CreateOutputFile(const SaveJob& job, dos::File& file);
// Its two steps, for a writer that asks its own questions between them: the overwrite question,
// then the creation with its failure message. Both restore the working screen when they fail.
bool ConfirmOverwrite(const SaveJob& job);
bool StartOutputFile(const SaveJob& job, dos::File& file);
// Puts the finished file in place; a failed write or close is reported like a failed create,
// and the file that was there before is left as it was.
void FinishOutputFile(dos::File& file, const SaveJob& job);
// Drops a file being written (the save was cancelled after the file was started).
void AbandonOutputFile(dos::File& file);
// The failure message of the protocol, for a file the save could not create or write: on row 25,
// or from the command line as the conversion's failure; file tells why it failed.
void ReportWriteFailure(const SaveJob& job, const std::string& path, const dos::File& file);

}  // namespace output
