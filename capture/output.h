// The capture tool's outputs: a final name only ever holds a whole file or folder. Each output is
// written under a fresh name beside its final one, made by mkstemp or mkdtemp so that it is never
// an existing file or a planted link, and renamed onto the final name when complete; an output
// abandoned on an error or an interrupt is removed. A final name may hold nothing or a regular
// file with no other hard link (whose mode and owner the new file keeps); anything else there is
// refused, so that a device, a FIFO or a link is never replaced. Fresh names carry the writing
// process's id: a later run removes those of runs that have died. Also the tool's one-line
// failure report and the way names are shown in it. Main thread only.
#pragma once

#include <cstdio>
#include <string>

namespace capture {

class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { discard(); }

    // Claims a new file beside `path`, open for writing. Returns "" or why path cannot be
    // written, naming it.
    std::string claimFile(const std::string& path);
    // Claims a new folder beside `path`, which must be missing or an empty folder that a rename
    // can replace; its missing parents are made. Returns "" or why not, naming path.
    std::string claimFolder(const std::string& path);

    // The claimed file, open for writing, or null for a folder.
    std::FILE* stream() const { return file_; }
    // The name to write under until commit.
    const std::string& partial() const { return partial_; }
    const std::string& path() const { return path_; }

    // Closes the file and renames the partial output onto the path. Returns "" or the reason,
    // naming the path; on failure the partial output is removed.
    std::string commit();

    // Removes the partial output now, unless committed.
    void discard();

  private:
    std::string path_, partial_;
    std::FILE* file_ = nullptr;
    bool folder_ = false;
};

// Why a file could not be written at path (no such directory, a directory or a special file in
// the way, a file with hard links, no permission), or "" when it can.
std::string outputProblem(const std::string& path);

// A private folder for intermediate files under TMPDIR, or the system's temporary folder when
// TMPDIR names no usable folder (missing, empty, relative, not a folder). Sets `made` and
// returns "", or returns why none could be made. The caller removes it.
std::string makeTempFolder(std::string& made);

// Removes this user's temporary folders of runs that died, from where makeTempFolder makes them.
void clearDeadTempFolders();

// The path as it appears in a message: as it is, or quoted with C escapes when it holds a
// control character, so that a message stays one line.
std::string shown(const std::string& path);

// "cannot write <path>: <why>", the path shown as above.
std::string cannotWrite(const std::string& path, const std::string& why);

// Writes "tarvaxen-capture: <reason>" as one line on stderr and returns the exit code 1.
int fail(const std::string& reason);

} // namespace capture
