#include "frontend/batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "editor/startup.h"
#include "platform/dos.h"

namespace frontend {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kChildPrefix =
    "klim: ";  // what the single-file conversion's messages start with
constexpr double kBarRefreshSeconds = 0.05;
constexpr double kLineRefreshSeconds = 1.0;
constexpr int kDefaultWidth = 80;
constexpr int kBarMin = 10;

struct Job {
    std::string input, output;
    std::string failure;  // why it was not converted; empty when it was
    std::string notes;    // what a successful conversion said
};

struct Child {
    pid_t pid;
    int pipe;  // its standard error
    size_t job;
    std::string said;
};

int CoreCount() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// What a refused file is called in the report.
std::string Why(const std::string& said, int status) {
    std::string text = said;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t last = text.rfind('\n');
    if (last != std::string::npos) text.erase(0, last + 1);  // the last word is the failure
    if (text.compare(0, std::strlen(kChildPrefix), kChildPrefix) == 0)
        text.erase(0, std::strlen(kChildPrefix));
    if (WIFSIGNALED(status))
        return "the conversion stopped on signal " + std::to_string(WTERMSIG(status));
    if (text.empty())
        return "the conversion failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    return text;
}

// The progress display on standard error: a bar redrawn in place on a terminal, a plain line
// now and then otherwise.
struct Progress {
    bool terminal = isatty(STDERR_FILENO) != 0;
    size_t total = 0, done = 0, failed = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point shown{};
    bool drawn = false;

    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start).count(); }
    double Rate() const {
        double seconds = Elapsed();
        return seconds > 0 ? static_cast<double>(done) / seconds : 0;
    }

    static int Width() {
        winsize size{};
        if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
        return kDefaultWidth;
    }

    std::string Counts() const {
        char text[128];
        std::snprintf(text, sizeof text, "%zu/%zu done, %zu failed, %.1f files/s", done, total,
                      failed, Rate());
        return text;
    }

    void Show(bool force) {
        double since = std::chrono::duration<double>(Clock::now() - shown).count();
        if (!force && since < (terminal ? kBarRefreshSeconds : kLineRefreshSeconds)) return;
        shown = Clock::now();
        std::string counts = Counts();
        if (!terminal) {
            std::fprintf(stderr, "klim: %s\n", counts.c_str());
            return;
        }
        int barWidth = std::max(kBarMin, Width() - static_cast<int>(counts.size()) - 4);
        int filled = total == 0 ? barWidth : static_cast<int>(barWidth * done / total);
        std::string bar = "\r[" + std::string(filled, '#') + std::string(barWidth - filled, '-') +
                          "] " + counts + "\033[K";
        std::fputs(bar.c_str(), stderr);
        drawn = true;
    }

    // Leaves the line free for the report.
    void Clear() {
        if (drawn) std::fputs("\r\033[K", stderr);
        drawn = false;
    }
};

// Starts the conversion of one job in a child whose standard error comes back through a pipe.
bool StartChild(const Job& job, size_t index, ConvertOne convert, std::vector<Child>& running) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        for (const Child& other : running) close(other.pipe);
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        _exit(convert(job.input, job.output));
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    running.push_back(Child{pid, fds[0], index, {}});
    return true;
}

// Reads what the child said; true once it has closed its end (it has finished).
bool ReadChild(Child& child) {
    char buffer[4096];
    for (;;) {
        ssize_t got = read(child.pipe, buffer, sizeof buffer);
        if (got > 0) {
            child.said.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got == 0 || errno != EAGAIN;
    }
}

// Refusals found before any conversion runs: unreadable formats, existing outputs, two inputs
// for one output.
void CheckJobs(std::vector<Job>& jobs, bool force) {
    std::set<std::string> outputs;
    for (Job& job : jobs) {
        if (editor::ClassifyCommandLine({job.input, job.output}).inputName.empty()) {
            job.failure = "not a format klim reads";
        } else if (!fs::is_regular_file(job.input)) {
            job.failure = "cannot read it";
        } else if (!outputs.insert(fs::weakly_canonical(job.output).string()).second) {
            job.failure = "another input is converted to " + job.output;
        } else if (!force && fs::exists(job.output)) {
            job.failure = job.output + " exists and was skipped (--force replaces it)";
        }
    }
}

}  // namespace

std::string BatchOutputName(const std::string& input, const std::string& extension,
                            const std::string& outDir) {
    std::string name = input;
    size_t dot = dos::ExtensionDot(name);
    if (dot != std::string::npos) name.erase(dot);
    name += "." + extension;
    if (outDir.empty()) return name;
    return (fs::path(outDir) / fs::path(name).filename()).string();
}

bool BatchFormatWritable(const std::string& extension) {
    return !editor::ClassifyCommandLine({"IN.ANS", "OUT." + extension}).outputName.empty();
}

int RunBatch(const BatchRequest& request, ConvertOne convert) {
    if (!request.outDir.empty()) {
        std::error_code error;
        fs::create_directories(request.outDir, error);
        if (error || !fs::is_directory(request.outDir)) {
            std::fprintf(stderr, "klim: cannot make the directory %s\n", request.outDir.c_str());
            return 1;
        }
    }
    std::vector<Job> jobs;
    for (const std::string& input : request.inputs)
        jobs.push_back(
            Job{input, BatchOutputName(input, request.extension, request.outDir), {}, {}});
    CheckJobs(jobs, request.force);

    Progress progress;
    progress.total = jobs.size();
    size_t next = 0;
    int slots = CoreCount();
    std::vector<Child> running;
    auto finish = [&](size_t index) {
        ++progress.done;
        if (!jobs[index].failure.empty()) ++progress.failed;
        progress.Show(progress.done == progress.total);
    };
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < slots) {
            size_t index = next++;
            if (!jobs[index].failure.empty()) {
                finish(index);
            } else if (!StartChild(jobs[index], index, convert, running)) {
                jobs[index].failure =
                    std::string("cannot start its conversion: ") + std::strerror(errno);
                finish(index);
            }
        }
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Child& child : running) fds.push_back(pollfd{child.pipe, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        for (size_t i = running.size(); i-- > 0;) {
            if (fds[i].revents == 0 || !ReadChild(running[i])) continue;
            Child child = running[i];
            running.erase(running.begin() + static_cast<long>(i));
            close(child.pipe);
            int status = 0;
            while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                jobs[child.job].failure = Why(child.said, status);
            else
                jobs[child.job].notes = child.said;
            finish(child.job);
        }
    }

    progress.Clear();
    std::fprintf(stderr, "klim: converted %zu of %zu files in %.1f s\n",
                 progress.total - progress.failed, progress.total, progress.Elapsed());
    for (const Job& job : jobs) std::fputs(job.notes.c_str(), stderr);
    for (const Job& job : jobs)
        if (!job.failure.empty())
            std::fprintf(stderr, "klim: %s: %s\n", job.input.c_str(), job.failure.c_str());
    return progress.failed == 0 ? 0 : 1;
}

}  // namespace frontend
