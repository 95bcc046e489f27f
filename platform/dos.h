// MS-DOS services on the host file system: files, directory search, current directory and
// environment, with the DOS-style name rules users expect (case-insensitive resolution, masks,
// attributes and packed dates).
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// Directory entry attribute bits.
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;

// The last path component of a name ("dir/v0.1/logo.bin" gives "logo.bin").
std::string LastComponent(const std::string& name);
// The two extension rules. A name the user types (on the command line, in the save field) and a
// name the picker lists have their extension after the FIRST "." of the last path component:
// "a.tar.bin" is a ".tar" file, "v0.1/logo" has none. Index into name of that dot, or npos.
size_t ExtensionDot(const std::string& name);
// A mask matches a name's extension after the LAST "." of the name, so that "*.BIN" finds
// "a.tar.bin"; "." and ".." have none. Index into name of that dot, or npos.
size_t MaskExtensionDot(const std::string& name);

// Makes the directory dir and every missing one above it (mkdir -p); whether it worked, the
// caller sees by looking.
void MakeDirectories(const std::string& dir);

// The host path a DOS-typed name means: each part that does not exist as written resolves to
// the one entry matching it case-insensitively, if there is exactly one.
std::string ResolveName(const std::string& name);

// A DOS file handle that owns its descriptor. Files made by Create are written beside the target
// and take its place only when Close succeeds, so a failed save never destroys what was there; a
// handle that goes away unclosed closes its descriptor and drops any file it was creating.
struct File {
    int fd = -1;
    std::string path;      // the file as the user knows it
    std::string tempPath;  // non-empty while a new file is being written
    bool failed = false;   // a write went wrong; Close then reports failure and keeps the old file
    int error = 0;         // errno of the first failure of this handle, 0 when none
    bool replacing = false;  // a created file takes the place of an existing one

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();
};

// Whether a name that does not exist as written is looked up ignoring case, as on DOS. A batch
// conversion names every file exactly and turns this off: each lookup reads a whole directory,
// and a batch fills one with thousands of new names.
inline bool foldCase = true;

// What went wrong with the file, in the host's words ("No space left on device").
std::string FailureText(const File& file);

// Opens an existing regular file for reading; false (with file.error set) when it cannot.
bool Open(const std::string& name, File& file);
// Starts writing a new file (replacing any existing one when closed); false when it cannot,
// and, as on DOS, over a directory, a device or a file the user may not write.
bool Create(const std::string& name, File& file);
// Whether Create would start a file under this name, checked without making anything; false
// (with file.error set) when it would refuse, else file.path is the host path it would make. A
// save asks its questions between the two.
bool CanCreate(const std::string& name, File& file);
// Create for the host path CanCreate gave, without looking the name up again: for a save with
// no question between the two, where the folder is read once.
bool CreateChecked(const std::string& target, File& file);
// Removes every temporary file this process is writing, leaving the files they were to replace
// as they are. Safe in a signal handler; also run at exit.
void RemoveTemporaryFiles();
// The signals that end a run: a stop from the user, the terminal closing, a kill.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Makes those signals remove the temporary files before they end the program (for a run with
// no terminal front end, whose handlers do the same).
void RemoveTemporaryFilesOnEndingSignals();
// Removes what another process left of its temporary files for name (a batch worker that was
// killed while writing it).
void RemoveTemporaryFilesOf(const std::string& name);
// Bytes read, 0 at the end, -1 on error.
long Read(File& file, void* buffer, size_t count);
bool Write(File& file, const void* data, size_t count);
bool Write(File& file, const std::string& text);
bool Seek(File& file, long offset);
long Size(File& file);
// Finishes the file: for a created file, puts it in place. False when anything failed.
bool Close(File& file);
// Drops a file being created without touching the one it would have replaced.
void Abandon(File& file);

bool Exists(const std::string& name);  // a regular file or directory exists under this name
// Both names lead to one existing file (through links and case as DOS resolves names).
bool SameFile(const std::string& a, const std::string& b);
bool Delete(const std::string& name);
// Reads a whole regular file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes);
// The same for a file of at most limit bytes: a larger one is not read (tooLarge tells so).
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes, size_t limit,
                   bool& tooLarge);

// Directory search.
struct FindEntry {
    std::string name;  // the host name, in full
    uint8_t attr = 0;
    uint16_t time = 0;  // packed DOS time of the modification time, local
    uint16_t date = 0;  // packed DOS date, clamped to 1980..2107
    uint32_t size = 0;  // clamped to 2^31 - 1
};

struct FindState {
    std::vector<FindEntry> entries;
    size_t next = 0;
};

// DOS meaning, case-insensitive: "*" and "?" in name and extension, "*.*" matches every name.
bool MatchMask(const std::string& mask, const std::string& name);
// Searches "dir/MASK" (or MASK in the current directory). Normal files always match; hidden,
// system and directory entries only when attrMask has those bits. False when nothing matches.
bool FindFirst(const std::string& pathMask, uint8_t attrMask, FindState& state, FindEntry& entry);
bool FindNext(FindState& state, FindEntry& entry);

uint16_t PackDate(int year, int month, int day);
uint16_t PackTime(int hour, int minute, int second);

std::string CurrentDirectory();  // ends without a separator ("/" for the root)
bool ChangeDirectory(const std::string& name);

std::string GetEnv(const char* name);  // "" when not set

// The shipped font sets, fill patterns and examples, found from the running program's own
// location (an installed prefix or the build folder); "" when there are none.
std::string DataDirectory();
// The folder of the running program, with its final slash; empty when it cannot be told.
std::string ProgramFolder();

// The directory of the configuration, font set and pattern files, ending in "/": $KLIM when set
// and not empty, otherwise $XDG_CONFIG_HOME/klim/ (~/.config/klim/), created on first use and
// filled with the shipped data files.
std::string ProgramDirectory();

// The command interpreter: $COMSPEC, then $SHELL, then /bin/sh.
std::string CommandInterpreter();

}  // namespace dos
