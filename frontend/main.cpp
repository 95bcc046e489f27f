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
#include "frontend/headless.h"
#include "frontend/script.h"
#include "frontend/terminal.h"
#include "frontend/window.h"
#include "platform/machine.h"

namespace {

constexpr int kUsageError = 2;

struct Options {
    std::vector<std::string> names;
    std::string script;
    frontend::DumpRequest dumps;
    bool window = false;
    std::string windowSpacing = "9";
};

const char kUsage[] =
    "usage: klim [INPUT [OUTPUT]] [--script FILE [--dump SCREEN.bin] [--dump-text SCREEN.txt]"
    " [--state STATE.json]]\n"
    "       klim [INPUT] --window [--window-spacing 8|9]\n";

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string* target = nullptr;
        if (arg == "--script")
            target = &options.script;
        else if (arg == "--dump")
            target = &options.dumps.binary;
        else if (arg == "--dump-text")
            target = &options.dumps.text;
        else if (arg == "--state")
            target = &options.dumps.state;
        else if (arg == "--window-spacing")
            target = &options.windowSpacing;
        else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--window") {
            options.window = true;
            continue;
        } else if (arg.compare(0, 2, "--") == 0) {
            std::fprintf(stderr, "klim: unknown option %s\n%s", arg.c_str(), kUsage);
            return false;
        } else {
            options.names.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "klim: %s needs a file name\n", arg.c_str());
            return false;
        }
        *target = argv[++i];
    }
    if (options.windowSpacing != "8" && options.windowSpacing != "9") {
        std::fprintf(stderr, "klim: --window-spacing takes 8 or 9, not %s\n",
                     options.windowSpacing.c_str());
        return false;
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

std::unique_ptr<machine::FrontEnd> WindowFrontEnd(const Options& options) {
    frontend::WindowOptions window;
    window.cellWidth = std::stoi(options.windowSpacing);
    window.dumps = options.dumps;
    std::string error;
    auto frontEnd = std::make_unique<frontend::WindowFrontEnd>(window, error);
    if (frontEnd->Opened()) return frontEnd;
    std::fprintf(stderr, "klim: cannot open a window: %s\n", error.c_str());
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return kUsageError;
    editor::CommandLine line = editor::ClassifyCommandLine(options.names);
    bool conversion = !line.outputName.empty();

    std::unique_ptr<machine::FrontEnd> frontEnd;
    if (!options.script.empty()) {
        frontEnd = ScriptFrontEnd(options);
        if (!frontEnd) return kUsageError;
    } else if (conversion) {
        frontEnd = std::make_unique<frontend::HeadlessFrontEnd>();
    } else if (options.window || (!isatty(STDIN_FILENO) && frontend::DisplayPresent())) {
        frontEnd = WindowFrontEnd(options);
        if (!frontEnd) return kUsageError;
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
