/*
 * Takes the program from its arguments to its exit code. RunMain classifies the two names,
 * installs the timer hooks and initialises the editor, then either converts one file or enters the
 * editing loop; both paths end in ShutDown. Loading, saving and editing go through the pointers in
 * mainSteps, which must be filled in before RunMain is called. Failures travel in the shared
 * conversion record instead of return values: ConversionFailed sets it, CommandLineWork checks it
 * between load and save, and RunMain turns it into the exit code.
 */
#include "editor/startup.h"

#include <algorithm>
#include <cstdio>

#include "editor/canvas.h"
#include "editor/formats.h"
#include "editor/keys.h"
#include "editor/sauce.h"
#include "editor/screen.h"
#include "editor/settings.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace editor {

namespace {

// A message on standard error; names in it come from outside, so no control character passes.
void Say(const std::string& message) {
    std::fprintf(stderr, "klim: %s\n", cp437::Printable(message).c_str());
}

}  // namespace

// A batch worker puts this record back to its command-line settings before each file, so that one
// file's failure does not carry over to the next.
Conversion conversion;
MainSteps mainSteps;

void ConversionFailed(const std::string& message) {
    if (conversion.failed) return;  // the first failure is the one to report
    conversion.failed = true;
    conversion.message = message;
}

void ConversionNote(const std::string& message) { Say(message); }

std::vector<std::string> InputExtensions() {
    std::vector<std::string> extensions;
    for (auto formats : {kInputFormats, kUnlistedInputFormats})
        for (const InputFormat& format : formats) extensions.push_back(format.extension);
    return extensions;
}

std::vector<std::string> OutputExtensions() {
    std::vector<std::string> extensions;
    // The table order built here matters to WrittenExtensions, whose stable sort keeps it for the
    // extensions that klim writes but does not read.
    for (auto formats : {kOutputFormats, kUnlistedOutputFormats})
        for (const OutputFormat& format : formats)
            if (format.fromCommandLine) extensions.push_back(format.extension);
    return extensions;
}

namespace {

// The format of a command-line name: its first dot's when that is one, else its last dot's; a
// name whose two dots give two formats is refused, as nobody can tell which is meant (but for a
// format named before the one it is a form of).
template <typename Format>
const Format* FormatOfCommandLineName(const std::string& name,
                                      const Format* (*find)(const std::string&, NameDot),
                                      std::string& refusal) {
    const Format* first = find(name, NameDot::first);
    const Format* last = find(name, NameDot::last);
    // Formats are compared by letter, so two extensions with the same letter do not clash. The
    // formOf exception works one way only: the first dot's format must be a form of the last
    // dot's, not the reverse.
    bool agree = first == nullptr || last == nullptr || first->letter == last->letter ||
                 (first->formOf != nullptr && std::string(first->formOf) == last->extension);
    if (!agree) {
        refusal = name + ": the extensions ." + first->extension + " and ." + last->extension +
                  " name two formats; rename the file so that one is meant";
        return nullptr;
    }
    // A null result with the refusal left untouched means that neither dot gave a format; a clash
    // returns null with the refusal filled in. ClassifyCommandLine relies on the difference.
    return first != nullptr ? first : last;
}

}  // namespace

std::string WrittenExtensions() {
    std::vector<std::string> read = InputExtensions(), extensions = OutputExtensions();
    auto isRead = [&](const std::string& e) {
        return std::find(read.begin(), read.end(), e) != read.end();
    };
    // Extensions that klim reads come first, in alphabetical order. Two that it does not read
    // compare as equal and so stay in table order: with only B and A read, the list Y B X A
    // becomes A B Y X.
    std::stable_sort(extensions.begin(), extensions.end(),
                     [&](const std::string& a, const std::string& b) {
                         if (isRead(a) != isRead(b)) return isRead(a);
                         return isRead(a) && a < b;
                     });
    std::string text;
    for (const std::string& extension : extensions) text += (text.empty() ? "." : " .") + extension;
    return text;
}

CommandLine ClassifyCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (!args.empty()) line.inputName = args[0];
    if (args.size() >= 2) line.outputName = args[1];
    std::string refusal;
    const InputFormat* input = FormatOfCommandLineName(line.inputName, InputFormatOfName, refusal);
    // Without an input format the output name is dropped too, however good it is. CommandLineWork
    // takes the empty input name as no work to do.
    if (input == nullptr) {
        CommandLine rejected;
        rejected.refusal = refusal;
        return rejected;
    }
    line.inputFormat = input->letter;
    // The refusal is still empty here, because a clash in the input name has already returned
    // above.
    const OutputFormat* output =
        FormatOfCommandLineName(line.outputName, OutputFormatOfName, refusal);
    if (output != nullptr) {
        line.outputFormat = output->letter;
        return line;
    }
    // A name with a dot that gives no format is refused; a name without one is no output name.
    if (refusal.empty() && dos::ExtensionDot(line.outputName) != std::string::npos)
        refusal =
            line.outputName + ": not a format klim writes (it writes " + WrittenExtensions() + ")";
    line.refusal = refusal;
    // Only the output is cleared. After a second argument without a dot, the input is still loaded
    // and then edited.
    line.outputName.clear();
    return line;
}

void StartUp() {
    ui::InitScreenServices();
    ui::InitPrompt();
}

void InitialiseEditor() {
    // The reset must come first: state lives in the session, so values set before it would be
    // lost.
    mainSteps.resetSession();
    state.programDir = dos::ProgramDirectory();
    SeedRandomAt(machine::WallClock());
    ui::SetVideoMode3();
    ui::CursorHide();
    SetColour(0x0F);
    ui::console::Clear();
    // The help page is drawn on the real screen, kept as helpImage and wiped again, all before any
    // page is loaded.
    BuildHelpScreen();
    CopyScreenTo(helpImage);
    ui::console::Clear();
    LoadConfig();
    LoadSettings();
    ShowIceColours();
}

bool CommandLineWork(const CommandLine& line) {
    if (line.inputName.empty()) return false;
    // Set before the load, so that a load failure is already reported through ConversionFailed and
    // not asked about.
    conversion.unattended = !line.outputName.empty();
    mainSteps.loadScreen(line.inputName, line.inputFormat);
    if (line.outputName.empty()) return false;
    // After a failed load nothing is saved, but the result is still true: the editor does not open
    // and RunMain reports the failure.
    if (!conversion.failed) mainSteps.saveScreen(line.outputName, line.outputFormat);
    return true;
}

void RunEditingLoop() {
    // Both flags are read again before each step, so a change of mode takes effect on the next
    // step and quitting waits for the current one to finish.
    while (!state.quit) {
        if (state.tiny)
            mainSteps.tinyEditStep();
        else
            mainSteps.editStep();
    }
}

void ShutDown() {
    ui::CursorNormal();
    // Written directly and not through SetColour, which would also overwrite state.colour.
    ui::console::textAttr = 0x07;
    ui::console::Clear();
    RemoveFastTimer();
    RemoveScreenSaver();
    // A single conversion still writes both files; only a batch file skips them.
    if (!conversion.batchFile) {
        SaveConfig();
        SaveSettings();
    }
}

int RunMain(const std::vector<std::string>& args) {
    StartUp();
    CommandLine line = ClassifyCommandLine(args);
    InstallScreenSaver();
    InstallFastTimer();
    InitialiseEditor();
    if (!CommandLineWork(line)) RunEditingLoop();
    // Also after a conversion, so that a script's dumps show the page it converted.
    if (machine::m.frontEnd) machine::m.frontEnd->EditorFinished();
    ShutDown();
    if (conversion.unattended && !canvas.notice.empty()) Say(canvas.notice);
    // A failure suppresses the notes, which belong to a conversion that worked.
    if (conversion.failed) {
        Say(conversion.message);
        return 1;
    }
    for (const std::string& note : conversion.notes) Say(note);
    return 0;
}

}  // namespace editor
