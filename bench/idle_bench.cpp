// The terminal front end at rest and at work: the CPU, wakeups and bytes of an idle editor over
// ten seconds (its cursor flashing once per frame; or a prompt open, where nothing moves), and
// the bytes it writes to the terminal for one typed character, on a pseudo-terminal of 80 x 25
// as in a terminal window, and of 80 x 27, where the status line and key hints show too.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/process_cpu.h"

namespace {

using bench::Alive;
using bench::CpuSeconds;
using bench::Now;
using bench::Wakeups;

constexpr double kSettleSeconds = 1.0;
constexpr double kIdleSeconds = 10.0;
constexpr int kTypedChars = 20;
constexpr double kTypingInterval = 0.1;

struct Editor {
    pid_t pid = -1;
    int master = -1;
    std::string dir;
};

constexpr int kPageRows = 25, kRowsWithStatus = 27;

Editor StartEditor(int rows = kPageRows) {
    Editor editor;
    char pattern[] = "/tmp/klim-bench-XXXXXX";
    editor.dir = mkdtemp(pattern);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    editor.pid = forkpty(&editor.master, nullptr, nullptr, &size);
    if (editor.pid == 0) {
        if (chdir(editor.dir.c_str()) != 0) _exit(127);
        setenv("KLIM", editor.dir.c_str(), 1);
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        execl(KLIM_BINARY, KLIM_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return editor;
}

// Reads what the editor writes for this long; returns the byte count.
size_t Drain(const Editor& editor, double seconds) {
    size_t bytes = 0;
    double end = Now() + seconds;
    char buffer[4096];
    for (double now = Now(); now < end; now = Now()) {
        pollfd p{editor.master, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>((end - now) * 1000) + 1) <= 0) continue;
        ssize_t n = read(editor.master, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes += static_cast<size_t>(n);
    }
    return bytes;
}

// Ends the editor; gives the CPU seconds of its whole life.
double StopEditor(Editor& editor) {
    kill(editor.pid, SIGTERM);
    Drain(editor, 0.1);
    int status = 0;
    rusage usage{};
    wait4(editor.pid, &status, 0, &usage);
    close(editor.master);
    std::string remove = "rm -rf '" + editor.dir + "'";
    [[maybe_unused]] int ignored = std::system(remove.c_str());
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Ten seconds with nothing typed: with the flashing cursor (argument 0) or in the save
// dialog's name prompt (argument 1), where nothing on the page moves.
void BM_IdleEditor(benchmark::State& state) {
    for (auto _ : state) {
        Editor editor = StartEditor();
        size_t drawn = Drain(editor, kSettleSeconds);
        size_t prompt = 1;
        if (state.range(0) == 1) {
            [[maybe_unused]] ssize_t n = write(editor.master, "\x1bs", 2);  // Alt-S
            prompt = Drain(editor, kSettleSeconds);
        }
        double before = CpuSeconds(editor.pid);
        long wakeupsBefore = Wakeups(editor.pid);
        size_t bytes = Drain(editor, kIdleSeconds);
        double idle = CpuSeconds(editor.pid) - before;
        long wakeups = Wakeups(editor.pid) - wakeupsBefore;
        bool alive = Alive(editor.pid);
        double lifetime = StopEditor(editor);
        if (drawn == 0 || prompt == 0 || !alive) {
            state.SkipWithError(drawn == 0    ? "the editor drew nothing (is klim built?)"
                                : prompt == 0 ? "the save prompt did not open"
                                              : "the editor ended while idle");
            break;
        }
        state.SetIterationTime(kIdleSeconds);
        state.counters["idle_cpu_percent"] = 100.0 * idle / kIdleSeconds;
        state.counters["lifetime_cpu_ms"] = lifetime * 1000.0;
        state.counters["idle_bytes_per_second"] = static_cast<double>(bytes) / kIdleSeconds;
        state.counters["wakeups_per_second"] = static_cast<double>(wakeups) / kIdleSeconds;
    }
}
BENCHMARK(BM_IdleEditor)
    ->ArgName("prompt")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Bytes written while characters are typed, less what the flashing cursor writes meanwhile.
void BM_BytesPerTypedChar(benchmark::State& state) {
    for (auto _ : state) {
        Editor editor = StartEditor(static_cast<int>(state.range(0)));
        size_t drawn = Drain(editor, kSettleSeconds);
        double window = kTypedChars * kTypingInterval;
        size_t idle = Drain(editor, window);
        size_t typing = 0;
        for (int i = 0; i < kTypedChars; ++i) {
            char ch = static_cast<char>('a' + i % 26);
            [[maybe_unused]] ssize_t n = write(editor.master, &ch, 1);
            typing += Drain(editor, kTypingInterval);
        }
        bool alive = Alive(editor.pid);
        StopEditor(editor);
        if (drawn == 0 || typing <= idle || !alive) {
            state.SkipWithError(drawn == 0 ? "the editor drew nothing (is klim built?)"
                                : !alive   ? "the editor ended while typed to"
                                           : "typing drew nothing");
            break;
        }
        state.SetIterationTime(window);
        state.counters["bytes_per_char"] =
            (static_cast<double>(typing) - static_cast<double>(idle)) / kTypedChars;
        state.counters["idle_bytes_per_frame"] = static_cast<double>(idle) / (window * 30);
    }
}
BENCHMARK(BM_BytesPerTypedChar)
    ->ArgName("rows")
    ->Arg(kPageRows)
    ->Arg(kRowsWithStatus)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
