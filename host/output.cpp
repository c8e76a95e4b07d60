// Claimed outputs. mkostemp and mkdtemp make private entries; they get the mode any new file or
// folder would have (a replaced file's own mode and owner), so that a committed output looks as
// if written directly. Fresh names are "<name>.part-<pid>-XXXXXX", shortened so that they fit
// where the final name fits; a cleaner recognises a leftover by making the same name for its pid.
// A partial file's lock is held on a second descriptor, so that it outlives the stream's close
// until the rename; a folder's lock file is unlinked just before its rename, and a folder without
// one is never taken for dead.
#include "host/output.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr const char kPartTag[] = ".part-";
constexpr const char kLockName[] = ".partial.lock"; // inside a partial or temporary folder
constexpr std::size_t kUnique = 6;                  // the XXXXXX of mkstemp

enum class Kind { File, Folder };

// The partial files to unlink if the process is ended at once. Written by the main thread with
// the slot's flag cleared first; read by a signal handler.
constexpr int kTracked = 4;
char trackedNames[kTracked][PATH_MAX];
volatile std::sig_atomic_t trackedUsed[kTracked] = {};

void track(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    for (int i = 0; i < kTracked; ++i)
        if (!trackedUsed[i]) {
            std::memcpy(trackedNames[i], path.c_str(), path.size() + 1);
            trackedUsed[i] = 1;
            return;
        }
}

void untrack(const std::string& path) {
    for (int i = 0; i < kTracked; ++i)
        if (trackedUsed[i] && path == trackedNames[i]) trackedUsed[i] = 0;
}

mode_t usualMode(mode_t full) {
    const mode_t mask = umask(0);
    umask(mask);
    return full & ~mask;
}

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

std::size_t nameLimit(const std::string& folder) {
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// The prefix cut at its start so that prefix and a tail of tailSize fit in limit.
std::string cutPrefix(std::string prefix, std::size_t tailSize, std::size_t limit) {
    if (prefix.size() + tailSize > limit) prefix.erase(0, prefix.size() + tailSize - limit);
    return prefix;
}

// "<prefix><pid>-XXXXXX" for mkstemp/mkdtemp, with the prefix cut so that the last component
// stays within the folder's name length limit.
std::string freshPattern(const std::string& folder, const std::string& prefix) {
    const std::string tail = std::to_string(getpid()) + "-" + std::string(kUnique, 'X');
    return (fs::path(folder) / (cutPrefix(prefix, tail.size(), nameLimit(folder)) + tail)).string();
}

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The pid of a name that freshPattern(folder, prefix) and mkstemp would make for it, letter for
// letter, or -1 for any other name.
pid_t madeFor(const std::string& name, const std::string& prefix, std::size_t limit) {
    if (name.size() < kUnique + 3) return -1;
    const std::size_t uniqueAt = name.size() - kUnique;
    for (std::size_t i = uniqueAt; i < name.size(); ++i)
        if (!isAlnum(name[i])) return -1;
    if (name[uniqueAt - 1] != '-') return -1;
    const std::string head = name.substr(0, uniqueAt - 1);
    const std::size_t dash = head.rfind('-');
    if (dash == head.npos) return -1;
    const std::string digits = head.substr(dash + 1);
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != digits.npos)
        return -1;
    if (head.substr(0, dash + 1) != cutPrefix(prefix, digits.size() + 1 + kUnique, limit))
        return -1;
    return static_cast<pid_t>(std::stol(digits));
}

// Whether the entry is of the kind this code makes under such a name, and this user's.
bool ofKind(const std::string& path, Kind kind, struct stat& st) {
    if (lstat(path.c_str(), &st) != 0 || st.st_uid != geteuid()) return false;
    return kind == Kind::File ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
}

// Opens the lock of a partial output and takes it: the descriptor holding it, or -1 when the
// lock is held (its run lives), missing or not a plain file.
int takeLock(const std::string& path, Kind kind, const struct stat& entry) {
    const std::string lockPath = kind == Kind::File ? path : path + "/" + kLockName;
    const int fd = open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    const bool same = kind == Kind::Folder || (fstat(fd, &st) == 0 && st.st_dev == entry.st_dev &&
                                               st.st_ino == entry.st_ino);
    if (!same || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Makes and locks the lock file inside a fresh folder: its descriptor, or -1 with errno set.
int lockFolder(const std::string& folder) {
    const std::string lockPath = folder + "/" + kLockName;
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Where the file system keeps no locks, no other run can take it either: it is left alone.
    if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

// Removes the leftovers in `folder` that runs now dead made for names starting with `prefix`
// (the final name and the tag, or a temporary folder's prefix), as the header says.
void clearDeadLeftovers(const std::string& folder, const std::string& prefix, Kind kind) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    const std::size_t limit = nameLimit(folder);
    while (const dirent* entry = readdir(listing)) {
        const pid_t pid = madeFor(entry->d_name, prefix, limit);
        struct stat st;
        const std::string path = (fs::path(folder) / entry->d_name).string();
        if (pid <= 0 || pid == getpid() || !ofKind(path, kind, st)) continue;
        const bool runsHere = kill(pid, 0) == 0 || errno != ESRCH;
        const int lock = runsHere ? -1 : takeLock(path, kind, st);
        if (lock < 0) {
            std::fprintf(stderr, "%s: left %s: another run may still be writing it\n",
                         program_invocation_short_name, shown(path).c_str());
            continue;
        }
        std::error_code ignored;
        fs::remove_all(path, ignored);
        close(lock);
    }
    closedir(listing);
}

// Holds back the signals that end a run at once while a fresh name is made and noted, so that
// a run ended then cannot leave it behind.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, s);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// Why the final name cannot be replaced by a new file: what stands there, if it is not a
// regular file of its own. Fills `existing` when a regular file stands there.
std::string standingProblem(const std::string& path, struct stat* existing) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return "";
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link; name the file itself";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO";
    if (!S_ISREG(st.st_mode)) return "it is a socket or another special file";
    if (st.st_nlink > 1)
        return "it has " + std::to_string(st.st_nlink) +
               " hard links, which a new file would not keep";
    if (existing) *existing = st;
    return "";
}

// Why a folder that exists and is empty cannot be replaced by a rename, or "".
std::string unreplaceableFolder(const std::string& name) {
    const std::string last = fs::path(name).filename().string();
    if (last == "." || last == "..")
        return "it names a folder by . or .., which cannot be replaced; name it by its own name";
    struct stat self, parent;
    if (stat(name.c_str(), &self) != 0 || stat((name + "/..").c_str(), &parent) != 0) return "";
    if (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino)
        return "it is a mount point, which cannot be replaced; name a folder inside it";
    return "";
}

} // namespace

std::string OutputFile::claimFile(const std::string& path) {
    discard();
    path_ = path;
    if (const std::string problem = outputProblem(path); !problem.empty()) return problem;
    struct stat existing {};
    if (const std::string problem = standingProblem(path, &existing); !problem.empty())
        return cannotWrite(path, problem);
    const std::string folder = folderOf(path);
    const std::string prefix = fs::path(path).filename().string() + kPartTag;
    clearDeadLeftovers(folder, prefix, Kind::File);
    std::string pattern = freshPattern(folder, prefix);
    SignalsHeld held;
    const int fd = mkostemp(pattern.data(), O_CLOEXEC); // not for an encoder to inherit
    if (fd < 0) return cannotWrite(path, std::strerror(errno));
    // Where the file system keeps no locks, no other run can take it either: it is left alone.
    flock(fd, LOCK_EX | LOCK_NB);
    lock_ = fd;
    partial_ = pattern;
    track(partial_);
    if (existing.st_nlink != 0) {
        // The replaced file's owner where allowed (chown first: it clears set-id bits), its mode.
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) { /* another owner's: ours then */
        }
        fchmod(fd, existing.st_mode & 07777);
    } else {
        fchmod(fd, usualMode(0666));
    }
    const int writer = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    file_ = writer < 0 ? nullptr : fdopen(writer, "wb");
    if (!file_) {
        const std::string why = std::strerror(errno);
        if (writer >= 0) close(writer);
        discard();
        return cannotWrite(path, why);
    }
    return "";
}

std::string OutputFile::claimFolder(const std::string& path) {
    discard();
    path_ = path;
    std::string name = path; // without trailing slashes, which name the same folder
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(name, ec); // not_found when missing
    if (fs::exists(status) && !fs::is_directory(status))
        return cannotWrite(path, "it is not a folder");
    if (fs::is_directory(status) && !fs::is_empty(name, ec))
        return cannotWrite(path, "the folder is not empty");
    if (fs::is_directory(status))
        if (const std::string problem = unreplaceableFolder(name); !problem.empty())
            return cannotWrite(path, problem);
    if (const fs::path parent = fs::path(name).parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return cannotWrite(path, ec.message());
    }
    const std::string folder = folderOf(name);
    const std::string prefix = fs::path(name).filename().string() + kPartTag;
    clearDeadLeftovers(folder, prefix, Kind::Folder);
    std::string pattern = freshPattern(folder, prefix);
    if (!mkdtemp(pattern.data())) return cannotWrite(path, std::strerror(errno));
    partial_ = pattern;
    folder_ = true;
    lock_ = lockFolder(partial_);
    if (lock_ < 0) {
        const std::string why = std::strerror(errno);
        discard();
        return cannotWrite(path, why);
    }
    chmod(partial_.c_str(), usualMode(0777));
    return "";
}

std::string OutputFile::commit() {
    if (partial_.empty()) return cannotWrite(path_, "nothing was claimed");
    std::string why;
    if (file_) {
        const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
        if (!written) why = std::strerror(errno);
        if (std::fclose(file_) != 0 && why.empty()) why = std::strerror(errno);
        file_ = nullptr;
        // Something may have been put under the name while the file was written.
        if (why.empty()) why = standingProblem(path_, nullptr);
    }
    // The lock file goes first: a folder without one is never taken for a dead run's.
    if (why.empty() && folder_) unlink((partial_ + "/" + kLockName).c_str());
    if (why.empty() && std::rename(partial_.c_str(), path_.c_str()) != 0)
        why = std::strerror(errno);
    if (!why.empty()) {
        discard();
        return cannotWrite(path_, why);
    }
    untrack(partial_);
    partial_.clear();
    folder_ = false;
    close(lock_); // only now that nothing is left under the partial name
    lock_ = -1;
    return "";
}

void OutputFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!partial_.empty()) {
        std::error_code ignored;
        if (folder_)
            fs::remove_all(partial_, ignored);
        else
            unlink(partial_.c_str());
        untrack(partial_);
        partial_.clear();
    }
    folder_ = false;
    if (lock_ >= 0) close(lock_);
    lock_ = -1;
}

std::string outputProblem(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(path, ec)))
        return cannotWrite(path, "it is a directory");
    const std::string dir = folderOf(path);
    if (!fs::is_directory(dir, ec)) return cannotWrite(path, "no directory " + shown(dir));
    if (access(dir.c_str(), W_OK) != 0) return cannotWrite(path, std::strerror(errno));
    return "";
}

namespace {

// TMPDIR when it names a folder by an absolute path, otherwise the system's.
std::string tempRoot(bool& usable) {
    const char* asked = std::getenv("TMPDIR");
    struct stat st;
    usable = asked && asked[0] == '/' && stat(asked, &st) == 0 && S_ISDIR(st.st_mode);
    return usable ? asked : "/tmp";
}

} // namespace

void clearDeadTempFolders(const std::string& prefix) {
    bool usable = false;
    clearDeadLeftovers(tempRoot(usable), prefix, Kind::Folder);
}

std::string TempFolder::make(const std::string& prefix) {
    bool usable = false;
    const std::string root = tempRoot(usable);
    std::string pattern = freshPattern(root, prefix);
    const bool made = mkdtemp(pattern.data()) != nullptr;
    const int lock = made ? lockFolder(pattern) : -1;
    if (lock < 0) {
        const std::string why = std::strerror(errno);
        if (made) rmdir(pattern.c_str());
        return "cannot make a temporary folder in " + shown(root) + ": " + why +
               (usable ? "" : " (TMPDIR names no usable folder)");
    }
    path_ = pattern;
    lock_ = lock;
    return "";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
    if (lock_ >= 0) close(lock_);
}

void removePartialFilesNow() {
    for (int i = 0; i < kTracked; ++i)
        if (trackedUsed[i]) unlink(trackedNames[i]);
}

std::string shown(const std::string& path) {
    bool plain = true;
    for (const unsigned char c : path)
        plain = plain && c >= 0x20 && c != 0x7f;
    if (plain) return path;
    std::string quoted = "\"";
    for (const unsigned char c : path) {
        if (c == '\n')
            quoted += "\\n";
        else if (c == '\t')
            quoted += "\\t";
        else if (c == '\r')
            quoted += "\\r";
        else if (c == '"' || c == '\\')
            quoted += {'\\', static_cast<char>(c)};
        else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            quoted += escape;
        } else
            quoted += static_cast<char>(c);
    }
    return quoted + "\"";
}

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "cannot write " + shown(path) + ": " + why;
}

} // namespace host
