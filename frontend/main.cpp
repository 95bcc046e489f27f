// klim: the command line, the choice of front end, and the program's run.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "frontend/batch.h"
#include "frontend/headless.h"
#include "frontend/script.h"
#include "frontend/terminal.h"
#include "output/png.h"
#include "platform/machine.h"

namespace {

constexpr int kUsageError = 2;

struct Options {
    std::vector<std::string> names;
    std::string script;
    frontend::DumpRequest dumps;
    std::string pngSpacing, pngScale;
    frontend::BatchRequest batch;  // --to, --out-dir, --force; the names are its inputs
};

// An option with a value from a short list, such as --png-spacing 8|9.
struct ChoiceOption {
    const char* name;
    std::string Options::*value;
    const char* choices[2];
    int* setting;
};

const ChoiceOption kChoiceOptions[] = {
    {"--png-spacing", &Options::pngSpacing, {"8", "9"}, &output::pngSettings.spacing},
    {"--png-scale", &Options::pngScale, {"1", "2"}, &output::pngSettings.scale},
};

bool ApplyChoices(const Options& options) {
    for (const ChoiceOption& option : kChoiceOptions) {
        const std::string& value = options.*option.value;
        if (value.empty()) continue;
        bool known = false;
        for (const char* choice : option.choices) known = known || value == choice;
        if (!known) {
            std::fprintf(stderr, "klim: %s takes %s or %s, not %s\n", option.name,
                         option.choices[0], option.choices[1], value.c_str());
            return false;
        }
        *option.setting = std::stoi(value);
    }
    return true;
}

const char kUsage[] =
    "usage: klim [INPUT [OUTPUT]] [--script FILE [--dump SCREEN.bin] [--dump-text SCREEN.txt]"
    " [--state STATE.json]] [--png-spacing 8|9] [--png-scale 1|2]\n"
    "       klim --to EXT [--out-dir DIR] [--force] [--png-spacing 8|9] [--png-scale 1|2]"
    " FILE...\n";

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string* target = nullptr;
        if (arg == "--script") target = &options.script;
        else if (arg == "--dump") target = &options.dumps.binary;
        else if (arg == "--dump-text") target = &options.dumps.text;
        else if (arg == "--state") target = &options.dumps.state;
        else if (arg == "--png-spacing") target = &options.pngSpacing;
        else if (arg == "--png-scale") target = &options.pngScale;
        else if (arg == "--to") target = &options.batch.extension;
        else if (arg == "--out-dir") target = &options.batch.outDir;
        else if (arg == "--force") {
            options.batch.force = true;
            continue;
        }
        else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg.compare(0, 2, "--") == 0) {
            std::fprintf(stderr, "klim: unknown option %s\n%s", arg.c_str(), kUsage);
            return false;
        } else {
            options.names.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) {
            bool file = target == &options.script || target == &options.batch.outDir ||
                        target == &options.dumps.binary || target == &options.dumps.text ||
                        target == &options.dumps.state;
            std::fprintf(stderr, "klim: %s needs %s\n", arg.c_str(),
                         file ? "a file name" : "a value");
            return false;
        }
        *target = argv[++i];
    }
    return true;
}

std::unique_ptr<machine::FrontEnd> ScriptFrontEnd(const Options& options) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "klim: cannot read script %s\n", options.script.c_str());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto events = frontend::ParseScript(text.str(), error);
    if (!events) {
        std::fprintf(stderr, "klim: %s: %s\n", options.script.c_str(), error.c_str());
        return nullptr;
    }
    return std::make_unique<frontend::ScriptFrontEnd>(std::move(*events), options.dumps);
}

// The single-file conversion, also what each file of a batch runs in its own process.
int ConvertFile(const std::string& input, const std::string& output) {
    frontend::HeadlessFrontEnd frontEnd;
    machine::m.frontEnd = &frontEnd;
    int code = editor::RunMain({input, output});
    machine::m.frontEnd = nullptr;
    return code;
}

int RunBatch(Options& options) {
    frontend::BatchRequest& batch = options.batch;
    if (!frontend::BatchFormatWritable(batch.extension)) {
        std::fprintf(stderr, "klim: --to %s: klim does not write that format\n",
                     batch.extension.c_str());
        return kUsageError;
    }
    if (options.names.empty()) {
        std::fprintf(stderr, "klim: --to needs the files to convert\n%s", kUsage);
        return kUsageError;
    }
    batch.inputs = options.names;
    return frontend::RunBatch(batch, ConvertFile);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options) || !ApplyChoices(options)) return kUsageError;
    if (!options.batch.extension.empty()) return RunBatch(options);
    if (!options.batch.outDir.empty() || options.batch.force) {
        std::fprintf(stderr, "klim: --out-dir and --force go with --to\n%s", kUsage);
        return kUsageError;
    }
    editor::CommandLine line = editor::ClassifyCommandLine(options.names);
    bool conversion = !line.outputName.empty();

    std::unique_ptr<machine::FrontEnd> frontEnd;
    if (!options.script.empty()) {
        frontEnd = ScriptFrontEnd(options);
        if (!frontEnd) return kUsageError;
    } else if (conversion) {
        frontEnd = std::make_unique<frontend::HeadlessFrontEnd>();
    } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        frontEnd = std::make_unique<frontend::TerminalFrontEnd>(STDIN_FILENO, STDOUT_FILENO);
    } else {
        std::fputs("klim: needs a terminal (or --script FILE to run keys from a file)\n", stderr);
        return kUsageError;
    }
    machine::m.frontEnd = frontEnd.get();
    int code = editor::RunMain(options.names);
    machine::m.frontEnd = nullptr;
    return code;
}
