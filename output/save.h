// The save dialog: the name field, the "File Formats" menu and its dispatch, the pieces every
// writer shares (save copy, output file protocol, output area) and the native image writer.
#pragma once

#include <cstdint>
#include <string>

#include "editor/screen.h"
#include "platform/dos.h"

namespace output {

// The extension of ANSI files, which the import offers as well.
constexpr const char* kAnsiExtension = "ANS";
// Text and source files are DOS text files.
constexpr const char* kLineEnd = "\r\n";

// What the ANSI writer produces; anything but an ANSI file only for the length of one save.
enum class AnsiTarget : uint8_t { kAnsiFile = 0, kPromptBatch = 1, kPromptCom = 2 };
extern AnsiTarget ansiTarget;

// The working screen as it was when the save began; writers put it back after their prompts.
extern editor::PageCopy saveCopy;

// Rows top..end-1 (1-based) are saved; left and right are 0-based inclusive columns, read only
// by the writers that save part of a row.
struct OutputArea {
    int top = 1, end = 26;
    int left = 0, right = 77;
};
extern OutputArea area;

void SaveScreen(const std::string& name, char letter);
void ShowFormatMenu();
void EditOutputOptions();
void SelectOutputArea(bool unattended, bool columnsAdjustable);
void WriteNativeImage(bool unattended);
// The cells a writer of whole documents saves, with their rows in area: a document taller than
// the page all of it, else the page as SelectOutputArea chooses its rows.
uint8_t* SelectSavedRows(bool unattended);

void RestoreSaveCopy();

// The output file protocol: asks before overwriting (unless unattended) and starts the file
// named by the current file name and extension (or, from the command line, the name exactly as
// typed). False when the save ends here; the working screen is then restored.
bool CreateOutputFile(const std::string& extension, bool unattended, dos::File& file);
// Its two steps, for a writer that asks its own questions between them: the overwrite question,
// then the creation with its failure message. Both restore the working screen when they fail.
bool ConfirmOverwrite(const std::string& extension, bool unattended);
bool StartOutputFile(const std::string& extension, bool unattended, dos::File& file);
// Puts the finished file in place; a failed write or close is reported like a failed create,
// and the file that was there before is left as it was.
void FinishOutputFile(dos::File& file, bool unattended);
// Drops a file being written (the save was cancelled after the file was started).
void AbandonOutputFile(dos::File& file);
// The failure message of the protocol, for a file the save could not create or write: on row 25,
// or from the command line as the conversion's failure.
// file tells why it failed.
void ReportWriteFailure(bool unattended, const std::string& path, const dos::File& file);

}  // namespace output
