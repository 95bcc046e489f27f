// What the benchmarks read of a process they started: the monotonic clock, its CPU time, how
// often it woke and whether it is still there.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace bench {

inline double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// CPU seconds the process has used so far, from /proc (clock-tick resolution).
inline double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The times the process's threads have gone to sleep and been woken so far (their voluntary
// context switches): of the main thread, or of every thread when allThreads.
inline long Wakeups(pid_t pid, bool allThreads = false) {
    auto switches = [](const std::string& status) {
        std::ifstream file(status);
        std::string line;
        while (std::getline(file, line))
            if (line.compare(0, 24, "voluntary_ctxt_switches:") == 0)
                return std::stol(line.substr(24));
        return 0L;
    };
    std::string process = "/proc/" + std::to_string(pid);
    if (!allThreads) return switches(process + "/status");
    long total = 0;
    if (DIR* tasks = opendir((process + "/task").c_str())) {
        while (dirent* task = readdir(tasks))
            if (task->d_name[0] != '.')
                total += switches(process + "/task/" + task->d_name + "/status");
        closedir(tasks);
    }
    return total;
}

// Whether the process is still there (it may have failed to start or have crashed).
inline bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

}  // namespace bench
