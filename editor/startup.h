// The main sequence: start-up, command-line work, the editing loop and the orderly shutdown.
#pragma once

#include <string>
#include <vector>

namespace editor {

struct CommandLine {
    std::string inputName, outputName;
    char inputFormat = 0;   // the load prompt's letter of the input's format
    char outputFormat = 0;  // the save menu's letter of the output's format
    // Why a name cannot be taken (two formats in one name, an output format klim does not
    // write): the program says so and stops before it starts.
    std::string refusal;
};

// A command-line conversion runs with nobody to answer: loading and saving report a failure
// here instead of asking, and the program then exits non-zero without writing anything.
struct Conversion {
    bool unattended = false;
    // One file of a batch: the configuration file is left alone (a batch changes no setting,
    // and thousands of rewrites would only race each other).
    bool batchFile = false;
    bool failed = false;
    std::string message;        // for standard error
    bool portableAnsi = false;  // --portable: ANSI output in the portable form for this run
    bool force = false;         // --force: a conversion may write over its input with fewer rows
    std::vector<std::string> notes;  // what the user should know of a conversion that worked
};
extern Conversion conversion;
void ConversionFailed(const std::string& message);
// Something the user should know that does not stop the conversion, on standard error.
void ConversionNote(const std::string& message);

// The steps of the main sequence that live in the layers above the editor; the command layer
// installs them before RunMain.
struct MainSteps {
    void (*resetSession)();  // makes everything the run keeps as a new process has it
    void (*loadScreen)(const std::string& name, char format);
    void (*saveScreen)(const std::string& name, char format);
    void (*editStep)();      // one pass of the editing loop in normal mode
    void (*tinyEditStep)();  // and in tiny block mode
};
extern MainSteps mainSteps;

// The extensions the command line takes for an input and for an output, in table order.
std::vector<std::string> InputExtensions();
std::vector<std::string> OutputExtensions();

// The command-line output extensions for a message, those klim also reads first: ".ANS .ASC ...".
std::string WrittenExtensions();

// Classifies the first two arguments by their extensions (the first dot's, else the last
// dot's); rejected names come back empty, refused ones with the reason.
CommandLine ClassifyCommandLine(const std::vector<std::string>& args);

// Everything the program does before the editing loop: services, hooks and editor state.
void StartUp();
void InitialiseEditor();
// The command-line load and save; true when a conversion was done (the editor is skipped).
bool CommandLineWork(const CommandLine& line);
void RunEditingLoop();
void ShutDown();
// The whole program for one command line; returns the exit code.
int RunMain(const std::vector<std::string>& args);

}  // namespace editor
