// Claimed outputs. mkostemp and mkdtemp make private entries; they get the mode any new file or
// folder would have (a replaced file's own mode and owner), so that a committed output looks as
// if written directly. Fresh names are "<name>.part-<pid>-XXXXXX", shortened so that they fit
// where the final name fits; temporary folders "tarvaxen-capture-<pid>-XXXXXX".
#include "capture/output.h"

#include "capture/interrupt.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace capture {

namespace {

namespace fs = std::filesystem;

constexpr const char kPartTag[] = ".part-";
constexpr const char kTempPrefix[] = "tarvaxen-capture-";
constexpr std::size_t kUnique = 6; // the XXXXXX of mkstemp

mode_t usualMode(mode_t full) {
    const mode_t mask = umask(0);
    umask(mask);
    return full & ~mask;
}

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// "<prefix><pid>-XXXXXX" for mkstemp/mkdtemp, with the prefix cut so that the last component
// stays within the folder's name length limit.
std::string freshPattern(const std::string& folder, std::string prefix) {
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::string tail = std::to_string(getpid()) + "-" + std::string(kUnique, 'X');
    const std::size_t limit = longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
    if (prefix.size() + tail.size() > limit) prefix.erase(0, prefix.size() + tail.size() - limit);
    return (fs::path(folder) / (prefix + tail)).string();
}

bool processGone(const std::string& digits) {
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != digits.npos)
        return false;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    return pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

// The pid in "<anything><tag><pid>-XXXXXX", or "" when the name is not such a leftover.
std::string ownerPid(const std::string& name, const std::string& tag, bool tagAtStart) {
    const std::size_t at = tagAtStart ? (name.rfind(tag, 0) == 0 ? 0 : name.npos) : name.rfind(tag);
    if (at == name.npos || name.size() < at + tag.size() + kUnique + 2) return "";
    const std::size_t dash = name.size() - kUnique - 1;
    if (name[dash] != '-') return "";
    return name.substr(at + tag.size(), dash - at - tag.size());
}

// Holds back the signals that end a run at once (interrupt.h) while a fresh name is made and
// noted, so that a run ended then cannot leave it behind.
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

// Removes this user's leftovers of runs that died (killed, or the machine stopped) in folder.
void clearDeadLeftovers(const std::string& folder, const std::string& tag, bool tagAtStart) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!processGone(ownerPid(name, tag, tagAtStart))) continue;
        const fs::path leftover = fs::path(folder) / name;
        struct stat st;
        if (lstat(leftover.c_str(), &st) != 0 || st.st_uid != geteuid()) continue;
        std::error_code ignored;
        fs::remove_all(leftover, ignored);
    }
    closedir(listing);
}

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
    clearDeadLeftovers(folder, kPartTag, false);
    std::string pattern = freshPattern(folder, fs::path(path).filename().string() + kPartTag);
    SignalsHeld held;
    const int fd = mkostemp(pattern.data(), O_CLOEXEC); // not for the encoder to inherit
    if (fd < 0) return cannotWrite(path, std::strerror(errno));
    partial_ = pattern;
    noteLeftover(partial_);
    if (existing.st_nlink != 0) {
        // The replaced file's owner where allowed (chown first: it clears set-id bits), its mode.
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) { /* another owner's: ours then */
        }
        fchmod(fd, existing.st_mode & 07777);
    } else {
        fchmod(fd, usualMode(0666));
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        const std::string why = std::strerror(errno);
        close(fd);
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
    clearDeadLeftovers(folder, kPartTag, false);
    std::string pattern = freshPattern(folder, fs::path(name).filename().string() + kPartTag);
    if (!mkdtemp(pattern.data())) return cannotWrite(path, std::strerror(errno));
    partial_ = pattern;
    folder_ = true;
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
    if (why.empty() && std::rename(partial_.c_str(), path_.c_str()) != 0)
        why = std::strerror(errno);
    if (!why.empty()) {
        discard();
        return cannotWrite(path_, why);
    }
    forgetLeftover(partial_);
    partial_.clear();
    return "";
}

void OutputFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (partial_.empty()) return;
    std::error_code ignored;
    if (folder_)
        fs::remove_all(partial_, ignored);
    else
        unlink(partial_.c_str());
    forgetLeftover(partial_);
    partial_.clear();
    folder_ = false;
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

void clearDeadTempFolders() {
    bool usable = false;
    clearDeadLeftovers(tempRoot(usable), kTempPrefix, true);
}

std::string makeTempFolder(std::string& made) {
    bool usable = false;
    const std::string root = tempRoot(usable);
    std::string pattern = freshPattern(root, kTempPrefix);
    if (!mkdtemp(pattern.data()))
        return "cannot make a temporary folder in " + shown(root) + ": " + std::strerror(errno) +
               (usable ? "" : " (TMPDIR names no usable folder)");
    made = pattern;
    return "";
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

int fail(const std::string& reason) {
    std::fprintf(stderr, "tarvaxen-capture: %s\n", reason.c_str());
    return 1;
}

} // namespace capture
