#include "frontend/batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>

#include "editor/formats.h"
#include "editor/startup.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace frontend {

namespace {

using Clock = std::chrono::steady_clock;

// What the single-file conversion's messages start with.
constexpr const char* kChildPrefix = "klim: ";
constexpr double kBarRefreshSeconds = 0.05;
constexpr double kLineRefreshSeconds = 1.0;
constexpr int kDefaultWidth = 80;
// The progress rate counts the files of the last few seconds, and shows once there is a second.
constexpr double kRateWindowSeconds = 5.0;
constexpr double kRateFirstSeconds = 1.0;
constexpr int kBarMin = 10;
constexpr int kStopCheckMs = 200;

struct Job {
    std::string input, output;
    std::string failure;  // why it was not converted; empty when it was
    std::string notes;    // what a successful conversion said
};

// A worker's report: a file it starts (status kStarted, no text), or one it finished, with the
// conversion's exit code and what it said.
struct Report {
    uint64_t job;
    int32_t status;
    uint32_t length;
};
constexpr int32_t kStarted = -1;

// The ending signal the batch received (0 while none): the workers are stopped and what they
// were writing is removed before the batch ends on it.
volatile sig_atomic_t stopSignal = 0;

void OnStopSignal(int sig) { stopSignal = sig; }

// The handlers of the ending signals while the batch runs, and those it found, put back after.
struct StopSignalsCaught {
    struct sigaction before[std::size(dos::kEndingSignals)];
    bool workersStopped = false;

    StopSignalsCaught() {
        stopSignal = 0;
        for (size_t i = 0; i < std::size(dos::kEndingSignals); ++i) {
            struct sigaction action {};
            action.sa_handler = OnStopSignal;
            sigemptyset(&action.sa_mask);
            // No restart: the wait for the workers wakes.
            sigaction(dos::kEndingSignals[i], &action, &before[i]);
        }
    }
    ~StopSignalsCaught() {
        for (size_t i = 0; i < std::size(dos::kEndingSignals); ++i)
            sigaction(dos::kEndingSignals[i], &before[i], nullptr);
    }
    void StopWorkersOnce(const std::vector<pid_t>& pids) {
        if (stopSignal == 0 || workersStopped) return;
        workersStopped = true;
        for (pid_t pid : pids) kill(pid, SIGTERM);
    }
    // Ends the batch on the signal it received, as it would have ended without a handler.
    void EndOnStopSignal() {
        if (stopSignal == 0) return;
        int sig = stopSignal;
        signal(sig, SIG_DFL);
        raise(sig);
    }
};

struct Worker {
    pid_t pid = -1;
    int reports = -1;     // the read end of its report pipe
    int said = -1;        // its standard error: a memory file, emptied before each conversion
    std::string pending;  // report bytes not yet complete
    std::optional<size_t> converting;  // the file it has started and not finished
};

int CoreCount() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// What a failed conversion said last, without the program's prefix; otherwise the fallback.
std::string Why(const std::string& said, const std::string& fallback) {
    std::string text = said;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t last = text.rfind('\n');
    if (last != std::string::npos) text.erase(0, last + 1);
    if (text.compare(0, std::strlen(kChildPrefix), kChildPrefix) == 0)
        text.erase(0, std::strlen(kChildPrefix));
    return text.empty() ? fallback : text;
}

// The progress display on standard error: a bar redrawn in place on a terminal, a plain line
// now and then otherwise.
struct Progress {
    bool terminal = isatty(STDERR_FILENO) != 0;
    size_t total = 0, done = 0, failed = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point shown{};
    bool drawn = false;

    RecentRate rate;

    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    static int Width() {
        winsize size{};
        if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
        return kDefaultWidth;
    }

    std::string Counts() const {
        char text[128];
        int length =
            std::snprintf(text, sizeof text, "%zu/%zu done, %zu failed", done, total, failed);
        double perSecond = rate.PerSecond(Elapsed(), done);
        if (perSecond >= 0)
            std::snprintf(text + length, sizeof text - length, ", %.1f files/s", perSecond);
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

// Everything in the memory file that stands in for a worker's standard error.
std::string ReadSaid(int said) {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        ssize_t got = pread(said, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(buffer, static_cast<size_t>(got));
        at += got;
    }
}

// A worker takes the next file from the shared counter until none is left and converts it in
// its own process, one after another: each conversion starts from a machine reset as the
// program starts. A conversion that kills the worker costs that file only; the parent starts
// another worker for the rest.
[[noreturn]] void RunWorker(const std::vector<Job>& jobs, std::atomic<size_t>& next,
                            ConvertOne convert, int reports, int said) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(said, STDERR_FILENO);
    dos::RemoveTemporaryFilesOnEndingSignals();
    dos::foldCase = false;
    const editor::Conversion settings = editor::conversion;  // what the command line chose
    for (;;) {
        size_t index = next.fetch_add(1);
        if (index >= jobs.size()) break;
        if (!jobs[index].failure.empty()) continue;  // refused before the start
        Report start{index, kStarted, 0};
        if (!WriteAll(reports, &start, sizeof start)) break;
        // Emptied and written again from its start: a file only truncated would keep its offset
        // and grow a run of zero bytes before each conversion's words.
        if (ftruncate(said, 0) != 0 || lseek(said, 0, SEEK_SET) != 0) break;
        machine::Reset();
        editor::conversion = settings;
        editor::conversion.batchFile = true;
        int32_t code = convert(jobs[index].input, jobs[index].output);
        std::string text = ReadSaid(said);
        Report done{index, code, static_cast<uint32_t>(text.size())};
        if (!WriteAll(reports, &done, sizeof done) || !WriteAll(reports, text.data(), text.size()))
            break;
    }
    _exit(0);
}

// A file-system call's failure (its errno) as a reason, or empty when there was none.
std::string Reason(int error) {
    return error != 0 ? std::string(" (") + std::strerror(error) + ")" : "";
}

// What stat says of the file at path: 0 when it is there, else its errno.
int StatError(const std::string& path, struct stat& st) {
    return stat(path.c_str(), &st) == 0 ? 0 : errno;
}

// The name as an absolute path, the current directory put in front of a relative one; empty
// with error set when the current directory cannot be found.
std::string AbsolutePath(const std::string& name, int& error) {
    error = 0;
    if (name.empty()) {
        error = EINVAL;
        return "";
    }
    if (name[0] == '/') return name;
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) {
        error = errno;
        return "";
    }
    std::string path = cwd;
    std::free(cwd);
    return path + (path.back() == '/' ? "" : "/") + name;
}

// An absolute path with its "." parts dropped, each ".." taking away the part before it and
// repeated slashes made one, so that two spellings of one path compare equal.
std::string NormalPath(const std::string& path) {
    std::vector<std::string> parts;
    for (size_t start = 0; start <= path.size();) {
        size_t slash = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string normal;
    for (const std::string& part : parts) normal += "/" + part;
    return normal.empty() ? "/" : normal;
}

// Why a file is refused before any conversion runs, or empty. Every file-system call takes an
// error code: a name that cannot be looked at (a loop of links, say) fails that file only.
std::string Refusal(const Job& job, bool force, std::set<std::string>& outputs) {
    editor::CommandLine line = editor::ClassifyCommandLine({job.input, job.output});
    if (line.inputName.empty()) {
        // A refusal begins with the name, which the report puts in front already.
        return line.refusal.empty() ? "not a format klim reads"
                                    : line.refusal.substr(job.input.size() + 2);
    }
    struct stat st;
    int error = StatError(job.input, st);
    if (error != 0 || !S_ISREG(st.st_mode)) return "cannot read it" + Reason(error);
    std::string output = AbsolutePath(job.output, error);
    if (error != 0) return "cannot write " + job.output + Reason(error);
    if (!outputs.insert(NormalPath(output)).second)
        return "another input is converted to " + job.output;
    // Only a name that is not there is missing; one that cannot be looked at is an error.
    error = StatError(job.output, st);
    bool exists = error == 0 || error == EOVERFLOW;
    if (error == ENOENT || error == ENOTDIR || error == EOVERFLOW) error = 0;
    if (error != 0) return "cannot write " + job.output + Reason(error);
    if (!force && exists) return job.output + " exists and was skipped (--force replaces it)";
    return "";
}

// Refusals found before any conversion runs: unreadable formats, existing outputs, two inputs
// for one output.
void CheckJobs(std::vector<Job>& jobs, bool force) {
    std::set<std::string> outputs;
    for (Job& job : jobs) job.failure = Refusal(job, force, outputs);
}

// The counter of the next file, shared by the workers.
std::atomic<size_t>* SharedCounter() {
    void* shared = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return shared == MAP_FAILED ? nullptr : new (shared) std::atomic<size_t>(0);
}

// Starts a worker with its own report pipe and standard error; false when it cannot.
bool StartWorker(const std::vector<Job>& jobs, std::atomic<size_t>& next, ConvertOne convert,
                 std::vector<Worker>& workers) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    int said = memfd_create("klim-batch", MFD_CLOEXEC);
    if (said < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        for (const Worker& other : workers) {
            close(other.reports);
            close(other.said);
        }
        RunWorker(jobs, next, convert, fds[1], said);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        close(said);
        return false;
    }
    Worker worker;
    worker.pid = pid;
    worker.reports = fds[0];
    worker.said = said;
    workers.push_back(std::move(worker));
    return true;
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

void RecentRate::Note(double seconds, size_t done) {
    samples.push_back({seconds, done});
    // One sample at or before the window's start stays, as where the count is taken from.
    while (samples.size() > 1 && samples[1].seconds <= seconds - kRateWindowSeconds)
        samples.pop_front();
}

double RecentRate::PerSecond(double seconds, size_t done) const {
    if (seconds < kRateFirstSeconds) return -1;
    // The latest sample at or before the window's start (the start of the batch at first).
    Sample from = samples.front();
    for (const Sample& sample : samples)
        if (sample.seconds <= seconds - kRateWindowSeconds) from = sample;
    double span = seconds - from.seconds;
    return span > 0 ? static_cast<double>(done - from.done) / span : 0;
}

std::string BatchOutputName(const std::string& input, const std::string& extension,
                            const std::string& outDir) {
    std::string name = input;
    size_t dot = editor::FormatDot(name);
    if (dot != std::string::npos) name.erase(dot);
    name += "." + extension;
    if (outDir.empty()) return name;
    return outDir + (outDir.back() == '/' ? "" : "/") + dos::LastComponent(name);
}

bool BatchFormatWritable(const std::string& extension) {
    return !editor::ClassifyCommandLine({"IN.ANS", "OUT." + extension}).outputName.empty();
}

int RunBatch(const BatchRequest& request, ConvertOne convert) {
    if (!request.outDir.empty()) {
        dos::MakeDirectories(request.outDir);
        struct stat st;
        if (StatError(request.outDir, st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "klim: cannot make the directory %s\n",
                         cp437::Printable(request.outDir).c_str());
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
    auto finish = [&](size_t index) {
        ++progress.done;
        progress.rate.Note(progress.Elapsed(), progress.done);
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
    std::vector<bool> reported(jobs.size(), false);
    auto record = [&](size_t index, const std::string& failure, const std::string& said) {
        reported[index] = true;
        if (failure.empty())
            jobs[index].notes = said;
        else
            jobs[index].failure = failure;
        finish(index);
    };
    std::atomic<size_t>* next = SharedCounter();
    std::vector<Worker> workers;
    StopSignalsCaught stops;
    size_t wanted = std::min<size_t>(CoreCount(), toConvert);
    while (next != nullptr && workers.size() < wanted &&
           StartWorker(jobs, *next, convert, workers)) {
    }
    while (!workers.empty()) {
        std::vector<pid_t> pids;
        for (const Worker& worker : workers) pids.push_back(worker.pid);
        stops.StopWorkersOnce(pids);
        std::vector<pollfd> fds;
        for (const Worker& worker : workers) fds.push_back(pollfd{worker.reports, POLLIN, 0});
        // Woken now and then, so that a stop that came just before the wait is seen.
        if (poll(fds.data(), fds.size(), kStopCheckMs) < 0 && errno != EINTR) break;
        for (size_t w = workers.size(); w-- > 0;) {
            if (fds[w].revents == 0) continue;
            Worker& worker = workers[w];
            char buffer[4096];
            ssize_t got = read(worker.reports, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) {
                worker.pending.append(buffer, static_cast<size_t>(got));
                TakeReports(worker.pending, [&](const Report& report, const std::string& said) {
                    if (report.status == kStarted) {
                        worker.converting = report.job;
                        return;
                    }
                    worker.converting.reset();
                    std::string failure;
                    if (report.status != 0)
                        failure = Why(said, "the conversion failed (exit status " +
                                                std::to_string(report.status) + ")");
                    record(report.job, failure, said);
                });
                continue;
            }
            // The worker has gone: at the end of the files, or killed by the one it converted.
            int status = 0;
            while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (worker.converting) {
                // A worker killed while writing could not remove its temporary file.
                dos::RemoveTemporaryFilesOf(jobs[*worker.converting].output);
                std::string failure =
                    WIFSIGNALED(status)
                        ? "the conversion stopped on signal " + std::to_string(WTERMSIG(status))
                        : Why(ReadSaid(worker.said), "the conversion stopped (exit status " +
                                                         std::to_string(WEXITSTATUS(status)) + ")");
                record(*worker.converting, failure, "");
            }
            bool killed = worker.converting.has_value();
            close(worker.reports);
            close(worker.said);
            workers.erase(workers.begin() + static_cast<long>(w));
            if (killed && stopSignal == 0 && next->load() < jobs.size())
                StartWorker(jobs, *next, convert, workers);
        }
    }
    progress.Clear();
    stops.EndOnStopSignal();
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].failure.empty() && !reported[i]) {
            jobs[i].failure = "its conversion never reported back";
            finish(i);
        }
    }

    progress.Clear();
    std::fprintf(stderr, "klim: converted %zu of %zu files in %.1f s\n",
                 progress.total - progress.failed, progress.total, progress.Elapsed());
    for (const Job& job : jobs) std::fputs(job.notes.c_str(), stderr);
    for (const Job& job : jobs)
        if (!job.failure.empty())
            std::fprintf(stderr, "klim: %s: %s\n", cp437::Printable(job.input).c_str(),
                         cp437::Printable(job.failure).c_str());
    return progress.failed == 0 ? 0 : 1;
}

}  // namespace frontend
