// Claimed outputs. mkostemp and mkdtemp make private entries; they get the mode any new file or
// folder would have, so that a committed output looks as if written directly.
#include "capture/output.h"

#include <fcntl.h>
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

mode_t usualMode(mode_t full) {
    const mode_t mask = umask(0);
    umask(mask);
    return full & ~mask;
}

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "cannot write " + path + ": " + why;
}

} // namespace

std::string OutputFile::claimFile(const std::string& path) {
    discard();
    path_ = path;
    if (const std::string problem = outputProblem(path); !problem.empty()) return problem;
    std::string pattern = path + ".part-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC); // not for the encoder to inherit
    if (fd < 0) return cannotWrite(path, std::strerror(errno));
    partial_ = pattern;
    fchmod(fd, usualMode(0666));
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
    if (const fs::path parent = fs::path(name).parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return cannotWrite(path, ec.message());
    }
    std::string pattern = name + ".part-XXXXXX";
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
    }
    if (why.empty() && std::rename(partial_.c_str(), path_.c_str()) != 0)
        why = std::strerror(errno);
    if (!why.empty()) {
        discard();
        return cannotWrite(path_, why);
    }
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
    partial_.clear();
    folder_ = false;
}

std::string outputProblem(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return cannotWrite(path, "it is a directory");
    const fs::path parent = fs::path(path).parent_path();
    const fs::path dir = parent.empty() ? fs::path(".") : parent;
    if (!fs::is_directory(dir, ec)) return cannotWrite(path, "no directory " + dir.string());
    if (access(dir.c_str(), W_OK) != 0) return cannotWrite(path, std::strerror(errno));
    return "";
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "tarvaxen-capture: %s\n", reason.c_str());
    return 1;
}

} // namespace capture
