// MS-DOS services on the host file system. Names are case-sensitive on the host, so every name
// the program opens, tests or creates first goes through ResolveName; saves go to a temporary
// file beside the target and replace it only when everything was written.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

namespace dos {

namespace {

constexpr uint32_t kMaxSize = 0x7FFFFFFF;
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;
constexpr std::string_view kTempSuffix = ".klim-XXXXXX";
constexpr size_t kTempRandom = 6;     // the X characters mkostemp fills in
constexpr size_t kTempStemMax = 200;  // keeps the temporary name within the host's name limit
// Shipped data files copied into a new program directory.
constexpr const char* kShippedMasks[] = {"*.SET", "*.TDF", "*.PAT"};
constexpr const char* kExamplesFolder = "examples";
// Where the shipped data lies beside the running program, tried in order: an installed
// PREFIX/bin/klim has it in PREFIX/share/klim; a build folder links it as data.
constexpr const char* kDataFolders[] = {"../share/klim", "data"};
constexpr const char* kSelfExecutable = "/proc/self/exe";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool EntryExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> DirectoryNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The host name of part inside dir: as written when it exists, else the single
// case-insensitive match, else as written.
std::string ResolvePart(const std::string& dir, const std::string& part) {
    if (part.empty() || part == "." || part == ".." || EntryExists(dir + part)) return part;
    // One pass without sorting: a batch looks up thousands of new names in a full directory.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return part;
    std::string found;
    int matches = 0;
    while (dirent* e = readdir(d)) {
        if (SameIgnoringCase(e->d_name, part)) {
            found = e->d_name;
            ++matches;
        }
    }
    closedir(d);
    return matches == 1 ? found : part;
}

bool IsDotName(const std::string& name) {
    return name.size() > 1 && name[0] == '.' && name != "..";
}

uint8_t Attributes(const std::string& name, const struct stat& st, const std::string& path) {
    if (S_ISDIR(st.st_mode)) return IsDotName(name) ? kDirectory | kHidden : kDirectory;
    uint8_t attr = kArchive;
    if (access(path.c_str(), W_OK) != 0) attr |= kReadOnly;
    if (IsDotName(name)) attr |= kHidden;
    return attr;
}

void PackModificationTime(std::time_t mtime, FindEntry& entry) {
    std::tm t{};
    localtime_r(&mtime, &t);
    int year = t.tm_year + 1900;
    if (year < kFirstYear) {
        entry.date = PackDate(kFirstYear, 1, 1);
        entry.time = PackTime(0, 0, 0);
    } else if (year > kLastYear) {
        entry.date = PackDate(kLastYear, 12, 31);
        entry.time = PackTime(23, 59, 58);
    } else {
        entry.date = PackDate(year, t.tm_mon + 1, t.tm_mday);
        entry.time = PackTime(t.tm_hour, t.tm_min, t.tm_sec);
    }
}

// Glob match where "?" takes one character, or nothing once the name part has run out (DOS
// pads names with blanks that "?" matches). The mask runs as the set of positions it can be at,
// in one pass over the name, so that no mask makes the match backtrack.
bool MatchPart(const char* mask, const char* name) {
    size_t length = std::strlen(mask);
    std::vector<char> live(length + 1, 0), next(length + 1, 0);
    // A "*" can match nothing, and so can a "?" at the end of the name.
    auto passEmpty = [&](std::vector<char>& positions, bool atEnd) {
        for (size_t i = 0; i < length; ++i)
            if (positions[i] && (mask[i] == '*' || (atEnd && mask[i] == '?'))) positions[i + 1] = 1;
    };
    live[0] = 1;
    passEmpty(live, *name == '\0');
    for (; *name; ++name) {
        std::fill(next.begin(), next.end(), 0);
        for (size_t i = 0; i < length; ++i) {
            if (!live[i]) continue;
            if (mask[i] == '*')
                next[i] = 1;
            else if (mask[i] == '?' || Lower(mask[i]) == Lower(*name))
                next[i + 1] = 1;
        }
        live.swap(next);
        passEmpty(live, name[1] == '\0');
    }
    return live[length] != 0;
}

// A name's base and extension for mask matching.
void SplitForMask(const std::string& name, std::string& base, std::string& ext) {
    size_t dot = MaskExtensionDot(name);
    base = dot == std::string::npos ? name : name.substr(0, dot);
    ext = dot == std::string::npos ? "" : name.substr(dot + 1);
}

bool IsSearched(uint8_t attr, uint8_t attrMask) {
    constexpr uint8_t kSpecial = kHidden | kSystem | kDirectory;
    return (attr & kSpecial & ~attrMask) == 0;
}

std::string DirectoryPart(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Keeps the first failure of a handle; false, for returning at once.
bool Fail(File& file, int error) {
    if (file.error == 0) file.error = error;
    return false;
}

// A handle's failure on a FIFO, a device or a socket: no errno says it plainly.
constexpr int kNotRegularFile = -1;

// Why something that is not a regular file cannot be opened or created as one.
int NotRegularError(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
}

bool WriteAll(int fd, const void* data, size_t count) {
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        ssize_t n = write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// The real file behind a name that is a symbolic link, so that replacing it keeps the link.
std::string ReplacementTarget(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(from, bytes)) return false;
    File out;
    if (!Create(to, out)) return false;
    if (!Write(out, bytes.data(), bytes.size())) {
        Abandon(out);
        return false;
    }
    return Close(out);
}

// Copies the files of from matching mask (and, with recurse, its folders) into to, keeping
// every file that is already there.
void CopyMissing(const std::string& from, const std::string& to, const char* mask, bool recurse) {
    for (const std::string& name : DirectoryNames(from)) {
        if (name == "." || name == "..") continue;
        struct stat st;
        std::string source = from + "/" + name;
        if (stat(source.c_str(), &st) != 0) continue;
        std::string target = to + "/" + name;
        if (S_ISDIR(st.st_mode)) {
            if (!recurse) continue;
            mkdir(target.c_str(), 0777);
            CopyMissing(source, target, mask, true);
        } else if (S_ISREG(st.st_mode) && MatchMask(mask, name) && !EntryExists(target)) {
            CopyFile(source, target);
        }
    }
}

void FillProgramDirectory(const std::string& dir) {
    const std::string data = DataDirectory();
    if (data.empty()) return;
    for (const char* mask : kShippedMasks) CopyMissing(data, dir, mask, false);
    std::string examples = data + "/" + kExamplesFolder;
    struct stat st;
    if (stat(examples.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::string target = dir + kExamplesFolder;
        mkdir(target.c_str(), 0777);
        CopyMissing(examples, target, "*.*", true);
    }
}

std::string HomeDirectory() {
    std::string home = GetEnv("HOME");
    if (!home.empty()) return home;
    if (passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "";
    return "";
}

}  // namespace

void MakeDirectories(const std::string& dir) {
    for (size_t slash = dir.find('/', 1); slash != std::string::npos;
         slash = dir.find('/', slash + 1))
        mkdir(dir.substr(0, slash).c_str(), 0777);
    mkdir(dir.c_str(), 0777);
}

std::string LastComponent(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

size_t ExtensionDot(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    return name.find('.', start);
}

size_t MaskExtensionDot(const std::string& name) {
    return name == "." || name == ".." ? std::string::npos : name.rfind('.');
}

File::File(File&& other) noexcept
    : fd(other.fd),
      path(std::move(other.path)),
      tempPath(std::move(other.tempPath)),
      failed(other.failed),
      error(other.error),
      replacing(other.replacing) {
    other.fd = -1;
    other.tempPath.clear();
}

File& File::operator=(File&& other) noexcept {
    if (this == &other) return *this;
    Abandon(*this);
    fd = other.fd;
    path = std::move(other.path);
    tempPath = std::move(other.tempPath);
    failed = other.failed;
    error = other.error;
    replacing = other.replacing;
    other.fd = -1;
    other.tempPath.clear();
    return *this;
}

File::~File() { Abandon(*this); }

std::string FailureText(const File& file) {
    if (file.error == kNotRegularFile) return "not a regular file";
    return file.error != 0 ? std::strerror(file.error) : "unknown failure";
}

std::string ResolveName(const std::string& name) {
    if (name.empty() || !foldCase) return name;
    // A bare name is one part: its own look-up is the one to make.
    if (name.find('/') == std::string::npos) return ResolvePart("", name);
    if (EntryExists(name)) return name;
    std::string resolved;
    size_t start = 0;
    if (name[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        resolved += ResolvePart(resolved, part);
        if (slash == std::string::npos) break;
        resolved += '/';
        start = slash + 1;
    }
    return resolved;
}

bool Open(const std::string& name, File& file) {
    file = File{};
    std::string path = ResolveName(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return Fail(file, errno);
    if (!S_ISREG(st.st_mode)) return Fail(file, NotRegularError(st));
    // Non-blocking, so that a name swapped for a FIFO cannot hang the open.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Fail(file, errno);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Fail(file, kNotRegularFile);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd = fd;
    file.path = path;
    return true;
}

namespace {

// With which mode a new file at the host path target is made, checked as DOS checks a create;
// false (with file.error set) when it cannot be made. No file is made yet.
bool PrepareTarget(const std::string& target, File& file, mode_t& mode) {
    file = File{};
    mode = 0666;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        // DOS refuses to create over a directory, a device or a read-only file.
        if (!S_ISREG(st.st_mode)) return Fail(file, NotRegularError(st));
        if (access(target.c_str(), W_OK) != 0) return Fail(file, errno);
        mode = st.st_mode & 07777;
        file.replacing = true;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    return true;
}

// PrepareTarget for the host path that name resolves to (target).
bool PrepareCreate(const std::string& name, File& file, std::string& target, mode_t& mode) {
    if (name.empty()) {
        file = File{};
        return Fail(file, ENOENT);
    }
    target = ReplacementTarget(ResolveName(name));
    return PrepareTarget(target, file, mode);
}

// The temporary files being written, for RemoveTemporaryFiles to find from a signal handler:
// fixed slots, each a path and a flag that says it is in use. The flags lie together, so that
// looking through them touches one page of memory rather than one a slot.
constexpr int kTemporarySlots = 8;
struct TemporarySlots {
    volatile sig_atomic_t used[kTemporarySlots] = {};
    char path[kTemporarySlots][PATH_MAX] = {};
};
TemporarySlots temporaries;

void RemoveAtExit() { RemoveTemporaryFiles(); }

void RememberTemporary(const std::string& path) {
    static bool atExit = false;
    if (!atExit) std::atexit(RemoveAtExit);
    atExit = true;
    if (path.size() >= PATH_MAX) return;
    for (int i = 0; i < kTemporarySlots; ++i) {
        if (temporaries.used[i]) continue;
        std::memcpy(temporaries.path[i], path.c_str(), path.size() + 1);
        temporaries.used[i] = 1;
        return;
    }
}

void ForgetTemporary(const std::string& path) {
    for (int i = 0; i < kTemporarySlots; ++i)
        if (temporaries.used[i] && path == temporaries.path[i]) temporaries.used[i] = 0;
}

// "dir/.NAME.klim-": what the temporary files of target start with.
std::string TemporaryStem(const std::string& target) {
    return DirectoryPart(target) + "." + LastComponent(target).substr(0, kTempStemMax) +
           std::string(kTempSuffix.substr(0, kTempSuffix.size() - kTempRandom));
}

// Starts the temporary file for target, made with mode.
bool StartTemporary(const std::string& target, mode_t mode, File& file) {
    std::string temp = TemporaryStem(target) + std::string(kTempRandom, 'X');
    std::vector<char> buf(temp.begin(), temp.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return Fail(file, errno);
    fchmod(fd, mode);
    file.fd = fd;
    file.path = target;
    file.tempPath = buf.data();
    RememberTemporary(file.tempPath);
    return true;
}

}  // namespace

bool CanCreate(const std::string& name, File& file) {
    std::string target;
    mode_t mode;
    if (!PrepareCreate(name, file, target, mode)) return false;
    std::string folder = DirectoryPart(target);
    if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return Fail(file, errno);
    file.path = target;
    return true;
}

bool Create(const std::string& name, File& file) {
    std::string target;
    mode_t mode;
    return PrepareCreate(name, file, target, mode) && StartTemporary(target, mode, file);
}

bool CreateChecked(const std::string& target, File& file) {
    mode_t mode;
    return PrepareTarget(target, file, mode) && StartTemporary(target, mode, file);
}

void RemoveTemporaryFiles() {
    for (int i = 0; i < kTemporarySlots; ++i) {
        if (!temporaries.used[i]) continue;
        unlink(temporaries.path[i]);
        temporaries.used[i] = 0;
    }
}

namespace {

void OnEndingSignal(int sig) {
    int saved = errno;
    RemoveTemporaryFiles();
    signal(sig, SIG_DFL);
    raise(sig);
    errno = saved;
}

}  // namespace

void RemoveTemporaryFilesOnEndingSignals() {
    for (int sig : kEndingSignals) {
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(sig, &action, nullptr);
    }
}

void RemoveTemporaryFilesOf(const std::string& name) {
    std::string stem = TemporaryStem(ReplacementTarget(name));
    std::string folder = DirectoryPart(stem);
    std::string prefix = LastComponent(stem);
    for (const std::string& entry : DirectoryNames(folder.empty() ? "." : folder))
        if (entry.size() == prefix.size() + kTempRandom &&
            entry.compare(0, prefix.size(), prefix) == 0)
            unlink((folder + entry).c_str());
}

long Read(File& file, void* buffer, size_t count) {
    for (;;) {
        ssize_t n = read(file.fd, buffer, count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(file, errno);
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

bool Write(File& file, const void* data, size_t count) {
    if (file.failed || file.fd < 0) return false;
    if (file.tempPath.empty()) {
        file.failed = true;
        Fail(file, EBADF);
    } else if (!WriteAll(file.fd, data, count)) {
        file.failed = true;
        Fail(file, errno);
    }
    return !file.failed;
}

bool Write(File& file, const std::string& text) { return Write(file, text.data(), text.size()); }

bool Seek(File& file, long offset) {
    if (lseek(file.fd, offset, SEEK_SET) < 0) {
        Fail(file, errno);
        if (!file.tempPath.empty()) file.failed = true;
        return false;
    }
    return true;
}

long Size(File& file) {
    struct stat st;
    if (fstat(file.fd, &st) != 0) {
        Fail(file, errno);
        return -1;
    }
    return static_cast<long>(std::min<off_t>(st.st_size, kMaxSize));
}

bool Close(File& file) {
    if (file.fd < 0) return false;
    int fd = file.fd;
    file.fd = -1;
    if (file.tempPath.empty()) return close(fd) == 0 || Fail(file, errno);
    // The new contents reach the disk before they take the old file's place, so that a crash
    // leaves one or the other whole; a file new under its name has nothing to lose.
    bool ok = !file.failed && (!file.replacing || fsync(fd) == 0 || Fail(file, errno));
    ok = (close(fd) == 0 || Fail(file, errno)) && ok;
    ok = ok && (rename(file.tempPath.c_str(), file.path.c_str()) == 0 || Fail(file, errno));
    if (!ok) unlink(file.tempPath.c_str());
    ForgetTemporary(file.tempPath);
    file.tempPath.clear();
    return ok;
}

void Abandon(File& file) {
    if (file.fd >= 0) close(file.fd);
    if (!file.tempPath.empty()) {
        unlink(file.tempPath.c_str());
        ForgetTemporary(file.tempPath);
    }
    file.fd = -1;
    file.tempPath.clear();
}

bool Exists(const std::string& name) {
    struct stat st;
    return !name.empty() && stat(ResolveName(name).c_str(), &st) == 0 &&
           (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return !a.empty() && !b.empty() && stat(ResolveName(a).c_str(), &first) == 0 &&
           stat(ResolveName(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool Delete(const std::string& name) {
    std::string path = ResolveName(name);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(path.c_str()) == 0;
}

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes) {
    bool tooLarge = false;
    return ReadWholeFile(name, bytes, SIZE_MAX, tooLarge);
}

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes, size_t limit,
                   bool& tooLarge) {
    bytes.clear();
    tooLarge = false;
    File file;
    if (!Open(name, file)) return false;
    long size = Size(file);
    tooLarge = size > 0 && static_cast<size_t>(size) > limit;
    uint8_t chunk[65536];
    while (!tooLarge) {
        long n = Read(file, chunk, sizeof chunk);
        if (n < 0) break;
        if (n == 0) {
            Close(file);
            return true;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
        tooLarge = bytes.size() > limit;  // a file that grew while it was read
    }
    Close(file);
    bytes.clear();
    return false;
}

bool MatchMask(const std::string& mask, const std::string& name) {
    std::string maskBase, maskExt, base, ext;
    size_t dot = mask.find('.');
    maskBase = dot == std::string::npos ? mask : mask.substr(0, dot);
    maskExt = dot == std::string::npos ? "" : mask.substr(dot + 1);
    SplitForMask(name, base, ext);
    return MatchPart(maskBase.c_str(), base.c_str()) && MatchPart(maskExt.c_str(), ext.c_str());
}

bool FindFirst(const std::string& pathMask, uint8_t attrMask, FindState& state, FindEntry& entry) {
    state = FindState{};
    std::string dir = DirectoryPart(pathMask);
    std::string mask = LastComponent(pathMask);
    if (mask.empty()) mask = "*.*";
    dir = ResolveName(dir);
    std::string searched = dir.empty() ? "." : dir;
    DIR* d = opendir(searched.c_str());
    if (!d) return false;
    closedir(d);
    for (const std::string& name : DirectoryNames(searched)) {
        if (!MatchMask(mask, name)) continue;
        std::string path = dir + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;  // a dangling link names nothing
        FindEntry found;
        found.name = name;
        found.attr = Attributes(name, st, path);
        if (!IsSearched(found.attr, attrMask)) continue;
        found.size =
            S_ISREG(st.st_mode) ? static_cast<uint32_t>(std::min<off_t>(st.st_size, kMaxSize)) : 0;
        PackModificationTime(st.st_mtime, found);
        state.entries.push_back(found);
    }
    return FindNext(state, entry);
}

bool FindNext(FindState& state, FindEntry& entry) {
    if (state.next >= state.entries.size()) return false;
    entry = state.entries[state.next++];
    return true;
}

uint16_t PackDate(int year, int month, int day) {
    return static_cast<uint16_t>(((year - kFirstYear) << 9) | (month << 5) | day);
}

uint16_t PackTime(int hour, int minute, int second) {
    return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

std::string CurrentDirectory() {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return "";
    return buf;
}

bool ChangeDirectory(const std::string& name) {
    return !name.empty() && chdir(ResolveName(name).c_str()) == 0;
}

std::string GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ProgramFolder() {
    char self[PATH_MAX];
    ssize_t length = readlink(kSelfExecutable, self, sizeof self - 1);
    if (length <= 0) return "";
    std::string program(self, static_cast<size_t>(length));
    return program.substr(0, program.find_last_of('/') + 1);
}

std::string DataDirectory() {
    std::string beside = ProgramFolder();
    if (beside.empty()) return "";
    for (const char* folder : kDataFolders) {
        std::string data = beside + folder;
        struct stat st;
        if (stat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        char* real = realpath(data.c_str(), nullptr);
        if (!real) continue;
        data = real;
        std::free(real);
        return data;
    }
    return "";
}

std::string ProgramDirectory() {
    std::string dir = GetEnv("KLIM");
    if (!dir.empty()) return dir.back() == '/' ? dir : dir + '/';
    std::string config = GetEnv("XDG_CONFIG_HOME");
    if (config.empty()) config = HomeDirectory() + "/.config";
    dir = config + "/klim/";
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
        MakeDirectories(config + "/klim");
        FillProgramDirectory(dir);
    }
    return dir;
}

std::string CommandInterpreter() {
    for (const char* var : {"COMSPEC", "SHELL"}) {
        std::string value = GetEnv(var);
        if (!value.empty()) return value;
    }
    return "/bin/sh";
}

}  // namespace dos
