// The window front end at rest: the CPU an idle editor in a window takes over ten seconds (its
// cursor flashing once per frame), and what the X server spends showing it, under Xvfb.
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

// The child closes inherited descriptors from 3 to 255 except keepFd, so that it holds no pipe end
// it was not meant to have. When a step fails it leaves by _exit, so it never runs on into the
// benchmark's own code.
pid_t Spawn(const std::string& dir, const char* const* argv, int keepFd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) close(fd);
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

void BM_IdleWindow(benchmark::State& state) {
    for (auto _ : state) {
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
        // Both readings come after the settling time, so start-up work stays out of the
        // difference, and the closing ones come before Stop, while /proc still has the processes.
        // Half a CPU second over the ten gives 5 percent.
        double editorBefore = bench::CpuSeconds(editor), serverBefore = bench::CpuSeconds(server);
        usleep(static_cast<useconds_t>(kIdleSeconds * 1e6));
        double editorIdle = bench::CpuSeconds(editor) - editorBefore;
        double serverIdle = bench::CpuSeconds(server) - serverBefore;
        // The editor goes first, while the display it is connected to still exists.
        Stop(editor);
        Stop(server);
        std::string remove = "rm -rf '" + dir + "'";
        [[maybe_unused]] int ignored = std::system(remove.c_str());
        state.SetIterationTime(kIdleSeconds);
        state.counters["idle_cpu_percent"] = 100.0 * editorIdle / kIdleSeconds;
        state.counters["server_cpu_percent"] = 100.0 * serverIdle / kIdleSeconds;
    }
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
