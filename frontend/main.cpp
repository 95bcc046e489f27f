// klim: the command line, the choice of front end, and the program's run. Built twice: as klim,
// which hands the window over to klim-window, and as klim-window (KLIM_WINDOW_PROGRAM), the same
// program with the window front end and SDL linked in.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/loop.h"
#include "editor/canvas.h"
#include "editor/startup.h"
#include "frontend/batch.h"
#include "frontend/headless.h"
#include "frontend/script.h"
#include "frontend/terminal.h"
#include "frontend/wheel.h"
#include "frontend/windowprogram.h"
#include "output/png.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/machine.h"
#ifdef KLIM_WINDOW_PROGRAM
#include "frontend/window.h"
#endif

namespace {

// The exit code for a refused command line, and also for a script that cannot be read or parsed
// and a front end that cannot be started. Once the editor has run, its own code is returned
// instead.
constexpr int kUsageError = 2;

// Filled by ParseOptions with little checking. An empty string means the option was not given, so
// main and ApplyChoices test the strings with empty() and no separate flags are needed.
struct Options {
    std::vector<std::string> names;
    std::string script;
    frontend::DumpRequest dumps;
    bool help = false;
    bool version = false;
    bool tall = false;
    // Kept as text until ApplyChoices has matched it against the allowed choices and stored the
    // number in output::pngSettings.
    std::string pngSpacing, pngScale;
    frontend::BatchRequest batch;  // --to, --out-dir, --force; the names are its inputs
    bool portable = false;
    bool window = false;
    std::string windowSpacing;
};

// Options that take a value: the name, the value's placeholder in --help, what it is for,
// and where it goes.
struct ValueOption {
    const char* name;
    const char* value;
    const char* meaning;
    // A function rather than a pointer to a member, because some values land in nested structs
    // (dumps.binary, batch.extension) that a pointer to a member of Options cannot reach. The
    // lambdas in the table capture nothing, so they convert to this type.
    std::string& (*field)(Options&);
};

// Both ParseOptions and PrintHelp walk this table, so a new row is parsed and documented at once,
// in this order in the help.
constexpr ValueOption kValueOptions[] = {
    {"--script", "FILE", "run the keys in FILE (virtual clock, no terminal)",
     [](Options& o) -> std::string& { return o.script; }},
    {"--dump", "SCREEN.bin", "then write the screen as raw cells",
     [](Options& o) -> std::string& { return o.dumps.binary; }},
    {"--dump-text", "SCREEN.txt", "then write the screen as UTF-8 text",
     [](Options& o) -> std::string& { return o.dumps.text; }},
    {"--state", "STATE.json", "then write the editor's state as JSON",
     [](Options& o) -> std::string& { return o.dumps.state; }},
    {"--dump-document", "DOC.bin", "then write every row of the document as raw cells",
     [](Options& o) -> std::string& { return o.dumps.document; }},
    {"--dump-status", "STATUS.bin", "then write the two status rows as raw cells",
     [](Options& o) -> std::string& { return o.dumps.status; }},
    {"--png-spacing", "8|9", "pixels across a character in pictures (else SAUCE, else 8)",
     [](Options& o) -> std::string& { return o.pngSpacing; }},
    {"--png-scale", "1|2", "pixels of a picture per pixel of a character",
     [](Options& o) -> std::string& { return o.pngScale; }},
    {"--to", "EXT", "convert every FILE into the format of EXT",
     [](Options& o) -> std::string& { return o.batch.extension; }},
    {"--out-dir", "DIR", "with --to: write the outputs into DIR (made when missing)",
     [](Options& o) -> std::string& { return o.batch.outDir; }},
    {"--window-spacing", "8|9", "the window's cells are 8 or 9 pixels wide (else SAUCE, else 9)",
     [](Options& o) -> std::string& { return o.windowSpacing; }},
};

// Options whose value is one of a short list; where the value goes once checked.
struct ChoiceOption {
    // Must equal a name in kValueOptions: that table makes ParseOptions accept the option and
    // store its text, this one only checks the text afterwards.
    const char* name;
    std::string Options::*value;
    const char* choices[2];
    // Where the number is written. It is left alone when the option is absent, so the default set
    // elsewhere stays.
    int* setting;
};

const ChoiceOption kChoiceOptions[] = {
    {"--png-spacing", &Options::pngSpacing, {"8", "9"}, &output::pngSettings.spacing},
    {"--png-scale", &Options::pngScale, {"1", "2"}, &output::pngSettings.scale},
};

// Options that stand alone.
struct FlagOption {
    const char* name;
    const char* meaning;
    // A plain member pointer is enough here, since these flags sit directly in Options. A flag
    // inside a nested struct goes in kBatchFlags instead.
    bool Options::*flag;
};

constexpr FlagOption kFlagOptions[] = {
    {"--help", "show this help and exit", &Options::help},
    {"--version", "show the version and exit", &Options::version},
    {"--portable", "write ANSI files that every viewer shows alike (this run)", &Options::portable},
    {"--tall", "keep every row of a file taller than the page (tall canvas)", &Options::tall},
    {"--window", "open the editor in a window of its own", &Options::window},
};

// Flags that live in a nested request.
constexpr struct {
    // There is no target field: ParseOptions sets batch.force for a match with any row, so a
    // second row would need a branch of its own there.
    const char* name;
    const char* meaning;
} kBatchFlags[] = {{"--force", "with --to: replace outputs that exist (else they are skipped)"}};

// The environment the program reads, for --help.
constexpr const char* kEnvironment[][2] = {
    {"KLIM", "the program directory (settings, fonts, patterns)"},
    {"XDG_CONFIG_HOME", "else the program directory is $XDG_CONFIG_HOME/klim"},
    {"HOME", "else the program directory is ~/.config/klim"},
    {"COMSPEC, SHELL", "the shell F5 runs (else /bin/sh)"},
    {"TERM, COLORTERM", "the terminal's kind, whether it has 24-bit colour"},
    {"DISPLAY, WAYLAND_DISPLAY", "with no terminal, the editor opens in a window"},
};

void PrintTry() { std::fputs("Try 'klim --help' for more information.\n", stderr); }

// Turns {"ANS", "BIN"} into ".ANS, .BIN". The text is empty only before the first word, which is
// what leaves out the leading comma; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "." : ", .") + word;
    return text;
}

void PrintHelp() {
    std::printf(
        "Usage: klim [OPTION]... [INPUT [OUTPUT]]\n"
        "A full-screen editor for 80 x 25 colour text screens.\n\n"
        "  klim                   open the editor on an empty screen\n"
        "  klim INPUT             open the editor on INPUT\n"
        "  klim INPUT OUTPUT      convert INPUT to OUTPUT without showing the editor\n"
        "  klim --to EXT FILE...  convert every FILE (a.ANS gives a.EXT), in parallel\n\n"
        "The extension picks the format (case does not matter):\n"
        "  input:  %s\n  output: %s\n\nOptions:\n",
        Joined(editor::InputExtensions()).c_str(), Joined(editor::OutputExtensions()).c_str());
    for (const ValueOption& option : kValueOptions) {
        // Name and placeholder are joined first so that the pair is padded as one column. The
        // column is 24 wide and printf does not cut longer text: "--dump-status STATUS.bin" fills
        // it exactly, and anything longer would push its meaning out of line.
        std::string left = std::string(option.name) + " " + option.value;
        std::printf("  %-24s %s\n", left.c_str(), option.meaning);
    }
    for (const FlagOption& option : kFlagOptions)
        std::printf("  %-24s %s\n", option.name, option.meaning);
    for (const auto& option : kBatchFlags) std::printf("  %-24s %s\n", option.name, option.meaning);
    std::fputs("\nEnvironment:\n", stdout);
    for (const auto& variable : kEnvironment) std::printf("  %-24s %s\n", variable[0], variable[1]);
    // Held in a variable because the c_str() pointer has to stay valid through the printf below.
    std::string data = dos::DataDirectory();
    std::printf(
        "\nFiles:\n"
        "  KLIM.CFG (the settings) is read from the current directory, else from the\n"
        "  program directory: $KLIM, else $XDG_CONFIG_HOME/klim, else ~/.config/klim.\n"
        "  It is written back where it came from; KLIM.INI (klim's own settings, as\n"
        "  key = value lines) goes by the same rules. A new program directory gets the\n"
        "  shipped font sets, fill patterns and examples from\n"
        "  %s.\n\n"
        "In the editor, F1 shows the help screen and Alt-F1 every key; Alt-X quits.\n"
        "See klim(1).\n",
        data.empty() ? "the data folder (none found)" : data.c_str());
}

void PrintVersion() {
    std::printf("klim %s\n", KLIM_VERSION);
    std::fputs(
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        stdout);
}

// Works on any array whose elements have a name, and returns a pointer into that array or null.
// The return type is deduced from the element because the rows of kBatchFlags have no type name.
// Names must match whole, so "--to=BIN" is not found and ends up as an unknown option.
template <typename Table>
auto FindOption(const Table& table, const std::string& name) -> decltype(&table[0]) {
    for (const auto& option : table)
        if (name == option.name) return &option;
    return nullptr;
}

// Sorts the arguments into Options, looking in the tables in turn before treating a word as a file
// name. Only a leading "--" marks an option, so "-x" is taken as a name, while a bare "--" is
// refused as unknown. When a value option is repeated, the last one wins.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (const FlagOption* flag = FindOption(kFlagOptions, arg)) {
            options.*(flag->flag) = true;
        } else if (FindOption(kBatchFlags, arg)) {
            options.batch.force = true;
        } else if (const ValueOption* value = FindOption(kValueOptions, arg)) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "klim: %s needs %s\n", arg.c_str(), value->value);
                PrintTry();
                return false;
            }
            // The next argument is taken whatever it looks like: "--script --tall" names a script
            // called "--tall". Advancing i keeps the value from being read again as an option or a
            // file name.
            value->field(options) = argv[++i];
        } else if (arg.compare(0, 2, "--") == 0) {
            std::fprintf(stderr, "klim: unknown option %s\n", cp437::Printable(arg).c_str());
            PrintTry();
            return false;
        } else {
            options.names.push_back(arg);
        }
    }
    // Checked here rather than through kChoiceOptions because there is no global setting to write
    // it to. WindowFrontEnd relies on this check when it converts the text to a number.
    if (!options.windowSpacing.empty() && options.windowSpacing != "8" &&
        options.windowSpacing != "9") {
        std::fprintf(stderr, "klim: --window-spacing takes 8 or 9, not %s\n",
                     cp437::Printable(options.windowSpacing).c_str());
        return false;
    }
    return true;
}

// Runs after ParseOptions, once the values are stored. "--png-scale 2" passes the comparison and
// becomes the integer 2, while "3" or "02" matches neither choice and is refused with a message.
bool ApplyChoices(const Options& options) {
    for (const ChoiceOption& option : kChoiceOptions) {
        const std::string& value = options.*option.value;
        if (value.empty()) continue;
        bool known = false;
        for (const char* choice : option.choices) known = known || value == choice;
        if (!known) {
            std::fprintf(stderr, "klim: %s takes %s or %s, not %s\n", option.name,
                         option.choices[0], option.choices[1], cp437::Printable(value).c_str());
            PrintTry();
            return false;
        }
        *option.setting = std::stoi(value);
    }
    return true;
}

// The whole of a file named as the host names it, a pipe too (unlike the DOS files the editor
// reads), or nothing when it cannot be opened; a failed read ends it there.
std::optional<std::string> WholeFile(const std::string& path) {
    // Opened as binary and appended by length, so zero bytes and line ends arrive unchanged. A
    // regular file of 10000 bytes comes in blocks of 4096, 4096 and 1808, and the following read
    // of 0 ends the loop.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return std::nullopt;
    std::string text;
    char block[4096];
    while (size_t got = std::fread(block, 1, sizeof block, in)) text.append(block, got);
    std::fclose(in);
    return text;
}

// Returns null after printing the reason itself, so the caller only has to turn null into an exit
// code. The whole script is parsed before the editor starts, and a syntax error therefore stops
// the run before any key is played.
std::unique_ptr<machine::FrontEnd> ScriptFrontEnd(const Options& options) {
    std::optional<std::string> text = WholeFile(options.script);
    if (!text) {
        std::fprintf(stderr, "klim: cannot read script %s\n",
                     cp437::Printable(options.script).c_str());
        return nullptr;
    }
    std::string error;
    auto events = frontend::ParseScript(*text, error);
    if (!events) {
        std::fprintf(stderr, "klim: %s: %s\n", cp437::Printable(options.script).c_str(),
                     cp437::Printable(error).c_str());
        return nullptr;
    }
    return std::make_unique<frontend::ScriptFrontEnd>(std::move(*events), options.dumps);
}

// The single-file conversion, also what each file of a batch runs in its own process.
int ConvertFile(const std::string& input, const std::string& output) {
    // Lives on the stack while machine::m.frontEnd holds a bare pointer to it, which is why the
    // pointer is cleared before returning.
    frontend::HeadlessFrontEnd frontEnd;
    machine::m.frontEnd = &frontEnd;
    int code = editor::RunMain({input, output});
    machine::m.frontEnd = nullptr;
    return code;
}

// Both checks come before any file is converted. It fills in batch.inputs, hence the non-const
// Options, and passes ConvertFile as the work to do for each input.
int RunBatch(Options& options) {
    frontend::BatchRequest& batch = options.batch;
    if (!frontend::BatchFormatWritable(batch.extension)) {
        std::fprintf(stderr, "klim: --to %s: not a format klim writes (it writes %s)\n",
                     cp437::Printable(batch.extension).c_str(),
                     editor::WrittenExtensions().c_str());
        PrintTry();
        return kUsageError;
    }
    if (options.names.empty()) {
        std::fprintf(stderr, "klim: --to needs the files to convert\n");
        PrintTry();
        return kUsageError;
    }
    batch.inputs = options.names;
    return frontend::RunBatch(batch, ConvertFile);
}

#ifdef KLIM_WINDOW_PROGRAM
std::unique_ptr<machine::FrontEnd> WindowFrontEnd(const Options& options) {
    frontend::WindowOptions window;
    // 0 stands for a width that was not given. Otherwise the text is "8" or "9", as ParseOptions
    // has made sure.
    window.cellWidth = options.windowSpacing.empty() ? 0 : std::stoi(options.windowSpacing);
    window.dumps = options.dumps;
    std::string error;
    auto frontEnd = std::make_unique<frontend::WindowFrontEnd>(window, error);
    // The constructor reports failure through Opened() and the error text, so an object that did
    // not open is destroyed here and null is returned in its place.
    if (frontEnd->Opened()) return frontEnd;
    std::fprintf(stderr, "klim: cannot open a window: %s\n", error.c_str());
    return nullptr;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Every argument is checked before help or version is acted on, so "--help" next to an unknown
    // option gives the error and not the help.
    if (!ParseOptions(argc, argv, options) || !ApplyChoices(options)) return kUsageError;
    if (options.help || options.version) {
        options.help ? PrintHelp() : PrintVersion();
        // Output is buffered, so a full disk or closed pipe may only show at the flush. Checking
        // both the flush and the stream's error flag makes such a failure exit with 1.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // This and the conversion settings below must precede the batch branch, since ConvertFile
    // receives only two file names and takes everything else from global state.
    commands::InstallMainSteps();
    editor::conversion.portableAnsi = options.portable;
    // A batch keeps every row of a tall file as a single conversion does.
    if (options.tall) editor::tallCanvas = true;
    // A single conversion takes --force too: it may then write over its own input with fewer
    // rows, as a forced batch may.
    editor::conversion.force = options.batch.force;
    if (!options.batch.extension.empty()) return RunBatch(options);
    if (!options.batch.outDir.empty()) {
        std::fprintf(stderr, "klim: --out-dir and --force go with --to\n");
        PrintTry();
        return kUsageError;
    }
    // The names are sorted out only after the batch has returned, so its list of inputs is not
    // held to the INPUT and OUTPUT form.
    editor::CommandLine line = editor::ClassifyCommandLine(options.names);
    if (!line.refusal.empty()) {
        std::fprintf(stderr, "klim: %s\n", line.refusal.c_str());
        return kUsageError;
    }
    bool conversion = !line.outputName.empty();

    // The order of the branches is the precedence: a script drives the run even when two names ask
    // for a conversion, and a conversion comes before --window. The object must outlive RunMain,
    // which reaches it through a bare pointer.
    std::unique_ptr<machine::FrontEnd> frontEnd;
    if (!options.script.empty()) {
        frontEnd = ScriptFrontEnd(options);
        if (!frontEnd) return kUsageError;
        dos::RemoveTemporaryFilesOnEndingSignals();
    } else if (conversion) {
        frontEnd = std::make_unique<frontend::HeadlessFrontEnd>();
        dos::RemoveTemporaryFilesOnEndingSignals();
    } else if (options.window || (!isatty(STDIN_FILENO) && frontend::DisplayPresent())) {
#ifdef KLIM_WINDOW_PROGRAM
        frontEnd = WindowFrontEnd(options);
        if (!frontEnd) return kUsageError;
#else
        // Receives the untouched argv, so the window program parses the same options anew. If the
        // call comes back, the run ends with the usage code.
        frontend::StartWindowProgram(argv);
        return kUsageError;
#endif
    } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        // Both ends must be a terminal. With the keyboard attached but output sent to a file, and
        // no --window, the branch below refuses to start.
        frontEnd = std::make_unique<frontend::TerminalFrontEnd>(STDIN_FILENO, STDOUT_FILENO);
    } else {
        std::fputs("klim: needs a terminal (or --script FILE to run keys from a file)\n", stderr);
        return kUsageError;
    }
    frontend::wheelHook = [](int turns) { frontend::TurnWheel(turns * frontend::kWheelRows); };
    machine::m.frontEnd = frontEnd.get();
    int code = editor::RunMain(options.names);
    // Cleared while the front end still exists, as frontEnd is destroyed only when main returns.
    machine::m.frontEnd = nullptr;
    return code;
}
