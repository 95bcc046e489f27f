// The window front end at rest, under Xvfb, measured as the terminal's is: over ten seconds with
// nothing typed, the CPU the editor takes, how often it wakes (its main thread, as the
// terminal's; and all its threads) and what the X server spends showing it, with the cursor
// flashing (argument 0) or in the save dialog's name prompt (argument 1), where nothing on the
// page moves. The window must be up and stay up, or the benchmark stops with an error.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/process_cpu.h"

namespace {

constexpr double kSettleSeconds = 1.5;
constexpr double kIdleSeconds = 10.0;

pid_t Spawn(const std::string& dir, const char* const* argv, int keepFd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) close(fd);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return pid;
}

// Starts Xvfb on a free display; gives its number, or "" when none could start.
std::string StartServer(const std::string& dir, pid_t& server) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                          "1024x768x24", "-nolisten",  "tcp",      nullptr};
    server = Spawn(dir, argv, fds[1]);
    // The parent drops its writing end before reading; while it stayed open, the read below would
    // wait for ever if Xvfb died without a word.
    close(fds[1]);
    std::string number;
    // Xvfb writes its display number and a line feed: "7\n" becomes ":7". An end of file before
    // any digit leaves the number empty, which stands for failure.
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    return number.empty() ? "" : ":" + number;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Whether a command run to its end exited with status 0.
bool Ran(const std::string& dir, const char* const* argv) {
    int status = -1;
    waitpid(Spawn(dir, argv), &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_IdleWindow(benchmark::State& state) {
    for (auto _ : state) {
        if (access(KLIM_WINDOW_BINARY, X_OK) != 0) {
            state.SkipWithError("klim-window is not built");
            return;
        }
        char pattern[] = "/tmp/klim-bench-XXXXXX";
        std::string dir = mkdtemp(pattern);
        pid_t server = -1;
        std::string display = StartServer(dir, server);
        if (display.empty()) {
            state.SkipWithError("Xvfb could not start");
            return;
        }
        setenv("DISPLAY", display.c_str(), 1);
        setenv("KLIM", (dir + "/").c_str(), 1);
        const char* argv[] = {KLIM_BINARY, "--window", nullptr};
        pid_t editor = Spawn(dir, argv);
        usleep(static_cast<useconds_t>(kSettleSeconds * 1e6));
        // The window is there, by its title, before anything is typed into it.
        const char* find[] = {"xdotool", "search", "--name", "^klim", nullptr};
        bool shown = bench::Alive(editor) && Ran(dir, find);
        bool prompted = true;
        if (shown && state.range(0) == 1) {
            const char* altS[] = {"xdotool", "key", "alt+s", nullptr};
            prompted = Ran(dir, altS);
            usleep(static_cast<useconds_t>(kSettleSeconds * 1e6));
        }
        double editorBefore = bench::CpuSeconds(editor), serverBefore = bench::CpuSeconds(server);
        long mainBefore = bench::Wakeups(editor), allBefore = bench::Wakeups(editor, true);
        usleep(static_cast<useconds_t>(kIdleSeconds * 1e6));
        double editorIdle = bench::CpuSeconds(editor) - editorBefore;
        double serverIdle = bench::CpuSeconds(server) - serverBefore;
        long mainWakeups = bench::Wakeups(editor) - mainBefore;
        long allWakeups = bench::Wakeups(editor, true) - allBefore;
        bool stayed = bench::Alive(editor);
        Stop(editor);
        Stop(server);
        std::string remove = "rm -rf '" + dir + "'";
        [[maybe_unused]] int ignored = std::system(remove.c_str());
        if (!shown || !prompted || !stayed) {
            state.SkipWithError(!shown      ? "the window did not open"
                                : !prompted ? "the save prompt could not be opened"
                                            : "the window closed while idle");
            return;
        }
        state.SetIterationTime(kIdleSeconds);
        state.counters["idle_cpu_percent"] = 100.0 * editorIdle / kIdleSeconds;
        state.counters["server_cpu_percent"] = 100.0 * serverIdle / kIdleSeconds;
        state.counters["wakeups_per_second"] = static_cast<double>(mainWakeups) / kIdleSeconds;
        state.counters["all_threads_wakeups_per_second"] =
            static_cast<double>(allWakeups) / kIdleSeconds;
    }
}
BENCHMARK(BM_IdleWindow)
    ->ArgName("prompt")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
