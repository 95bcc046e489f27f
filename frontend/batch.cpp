#include "frontend/batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "editor/startup.h"
#include "output/png.h"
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

// A worker's report on one file: which, how its conversion ended, then what it said.
struct Report {
    uint64_t job;
    int32_t status;  // as waitpid gives it; kNotStarted when no child could be made
    uint32_t length;
};
constexpr int32_t kNotStarted = -1;

struct Worker {
    pid_t pid;
    int reports;          // the read end of its report pipe
    std::string pending;  // report bytes not yet complete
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

bool WriteAll(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t put = write(fd, at, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

std::string ReadToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(buffer, static_cast<size_t>(got));
    }
}

// Converts one file in a fresh child, so that every conversion starts from a machine as the
// program starts with; its standard error comes back in `said`.
int32_t ConvertInChild(const Job& job, ConvertOne convert, int reports, std::string& said) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return kNotStarted;
    pid_t pid = fork();
    if (pid == 0) {
        close(reports);
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        editor::conversion.batchFile = true;
        dos::syncNewFiles = false;
        dos::foldCase = false;
        _exit(convert(job.input, job.output));
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return kNotStarted;
    }
    said = ReadToEnd(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// A worker takes the next file from the shared counter until none is left; forking each child
// here rather than in the parent spreads the cost of the forks over the cores.
[[noreturn]] void RunWorker(const std::vector<Job>& jobs, std::atomic<size_t>& next,
                            ConvertOne convert, int reports) {
    for (;;) {
        size_t index = next.fetch_add(1);
        if (index >= jobs.size()) break;
        if (!jobs[index].failure.empty()) continue;  // refused before the start
        std::string said;
        int32_t status = ConvertInChild(jobs[index], convert, reports, said);
        Report report{index, status, static_cast<uint32_t>(said.size())};
        if (!WriteAll(reports, &report, sizeof report) ||
            !WriteAll(reports, said.data(), said.size()))
            break;
    }
    _exit(0);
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

// The workers, each with its own report pipe, and the counter they share.
std::vector<Worker> StartWorkers(const std::vector<Job>& jobs, ConvertOne convert, size_t count) {
    void* shared = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    std::vector<Worker> workers;
    if (shared == MAP_FAILED) return workers;
    auto* next = new (shared) std::atomic<size_t>(0);
    std::fflush(stderr);
    for (size_t i = 0; i < count; ++i) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) break;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (const Worker& other : workers) close(other.reports);
            RunWorker(jobs, *next, convert, fds[1]);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        workers.push_back(Worker{pid, fds[0], {}});
    }
    return workers;
}

// Hands on every complete report in the bytes read so far, keeping the rest.
template <typename Take>
void TakeReports(std::string& pending, Take take) {
    for (;;) {
        if (pending.size() < sizeof(Report)) return;
        Report report;
        std::memcpy(&report, pending.data(), sizeof report);
        if (pending.size() < sizeof report + report.length) return;
        take(report, pending.substr(sizeof report, report.length));
        pending.erase(0, sizeof report + report.length);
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
    // Every child then starts with the renderer in place instead of loading it again.
    if (strcasecmp(request.extension.c_str(), output::kPngExtension) == 0)
        output::PreparePictures();

    Progress progress;
    progress.total = jobs.size();
    auto finish = [&](size_t index) {
        ++progress.done;
        if (!jobs[index].failure.empty()) ++progress.failed;
        progress.Show(progress.done == progress.total);
    };
    size_t toConvert = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].failure.empty())
            ++toConvert;
        else
            finish(i);
    }
    std::vector<Worker> workers =
        StartWorkers(jobs, convert, std::min<size_t>(CoreCount(), toConvert));
    std::vector<bool> reported(jobs.size(), false);
    while (!workers.empty()) {
        std::vector<pollfd> fds;
        for (const Worker& worker : workers) fds.push_back(pollfd{worker.reports, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        for (size_t w = workers.size(); w-- > 0;) {
            if (fds[w].revents == 0) continue;
            Worker& worker = workers[w];
            char buffer[4096];
            ssize_t got = read(worker.reports, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) {
                worker.pending.append(buffer, static_cast<size_t>(got));
                TakeReports(worker.pending, [&](const Report& report, std::string said) {
                    Job& job = jobs[report.job];
                    reported[report.job] = true;
                    if (report.status == kNotStarted)
                        job.failure = "cannot start its conversion";
                    else if (!WIFEXITED(report.status) || WEXITSTATUS(report.status) != 0)
                        job.failure = Why(said, report.status);
                    else
                        job.notes = said;
                    finish(report.job);
                });
                continue;
            }
            close(worker.reports);
            while (waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            workers.erase(workers.begin() + static_cast<long>(w));
        }
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].failure.empty() && !reported[i]) {
            jobs[i].failure = "its conversion never reported back";
            finish(i);
        }
    }

    sync();  // the new files are on the disk before they are reported converted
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
