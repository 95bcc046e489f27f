#include "editor/startup.h"

#include <cstdio>
#include <ctime>

#include "editor/canvas.h"
#include "editor/keys.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace editor {

namespace {

struct ExtensionCode {
    const char* extension;
    char code;
};

constexpr ExtensionCode kInputFormats[] = {{"ANS", 'A'}, {"ASC", 'S'}, {"BIN", 'B'}};
constexpr ExtensionCode kOutputFormats[] = {{"ANS", 'N'}, {"ASC", 'S'}, {"BIN", 'D'}, {"PAS", 'P'},
                                            {"BAS", 'B'}, {"C", 'C'},   {"ASM", 'A'}};

// Up to three characters after the first "." of the last path component, upper-cased;
// nothing when there is no ".".
bool ExtensionOf(const std::string& name, std::string& extension) {
    size_t dot = dos::ExtensionDot(name);
    if (dot == std::string::npos) return false;
    extension = name.substr(dot + 1, 3);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return true;
}

template <size_t N>
char FormatCode(const ExtensionCode (&table)[N], const std::string& extension) {
    for (const ExtensionCode& entry : table)
        if (extension == entry.extension) return entry.code;
    return 0;
}

template <size_t N>
std::vector<std::string> Extensions(const ExtensionCode (&table)[N]) {
    std::vector<std::string> extensions;
    for (const ExtensionCode& entry : table) extensions.push_back(entry.extension);
    return extensions;
}

uint32_t TimeOfDaySeed() {
    std::time_t now = machine::WallClock();
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<uint32_t>(local.tm_hour << 24 | local.tm_min << 16 | local.tm_sec << 8);
}

}  // namespace

Conversion conversion;
MainSteps mainSteps;

void ConversionFailed(const std::string& message) {
    if (conversion.failed) return;  // the first failure is the one to report
    conversion.failed = true;
    conversion.message = message;
}

std::vector<std::string> InputExtensions() { return Extensions(kInputFormats); }
std::vector<std::string> OutputExtensions() { return Extensions(kOutputFormats); }

CommandLine ClassifyCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (!args.empty()) line.inputName = args[0];
    if (args.size() >= 2) line.outputName = args[1];
    std::string extension;
    if (!ExtensionOf(line.inputName, extension) ||
        (line.inputFormat = FormatCode(kInputFormats, extension)) == 0) {
        return CommandLine{};
    }
    if (!ExtensionOf(line.outputName, extension) ||
        (line.outputFormat = FormatCode(kOutputFormats, extension)) == 0) {
        line.outputName.clear();
        line.outputFormat = 0;
    }
    return line;
}

void StartUp() {
    ui::InitScreenServices();
    ui::InitPrompt();
}

void InitialiseEditor() {
    ResetMacros();
    mainSteps.resetTools();
    state = EditorState{};
    canvas = Canvas{};
    state.programDir = dos::ProgramDirectory();
    SeedRandom(TimeOfDaySeed());
    ui::SetVideoMode3();
    ui::CursorHide();
    SetColour(0x0F);
    ui::console::Clear();
    BuildHelpScreen();
    CopyScreenTo(helpImage);
    ui::console::Clear();
    LoadConfig();
}

bool CommandLineWork(const CommandLine& line) {
    if (line.inputName.empty()) return false;
    conversion.unattended = !line.outputName.empty();
    mainSteps.loadScreen(line.inputName, line.inputFormat);
    if (line.outputName.empty()) return false;
    if (!conversion.failed) mainSteps.saveScreen(line.outputName, line.outputFormat);
    return true;
}

void RunEditingLoop() {
    while (!state.quit) {
        if (state.tiny)
            mainSteps.tinyEditStep();
        else
            mainSteps.editStep();
    }
}

void ShutDown() {
    ui::CursorNormal();
    ui::console::textAttr = 0x07;
    ui::console::Clear();
    RemoveFastTimer();
    RemoveScreenSaver();
    SaveConfig();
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
    if (conversion.unattended && !canvas.notice.empty())
        std::fprintf(stderr, "klim: %s\n", canvas.notice.c_str());
    if (conversion.failed) {
        std::fprintf(stderr, "klim: %s\n", conversion.message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace editor
