// Outputs of the Linux programs: a final name only ever holds a whole file or folder. Each output
// is written under a fresh name beside its final one, "<name>.part-<pid>-XXXXXX" made by mkstemp
// or mkdtemp so that it is never an existing file or a planted link, and renamed onto the final
// name when complete; an output abandoned on an error or an interrupt is removed. A final name
// may hold nothing or a regular file with no other hard link (whose mode and owner the new file
// keeps); anything else there is refused, so that a device, a FIFO or a link is never replaced.
//
// Every partial file, partial folder and temporary folder is locked (flock) for as long as its
// run holds it: a partial file by itself, a folder by a lock file inside it (.partial.lock). The
// kernel drops the lock when the run dies, in any PID namespace and on network folders that support
// locks. Before claiming a name, a run removes only the leftovers it can prove dead: a name of
// exactly the form it would make for that same final name, of the same kind (file or folder), this
// user's, whose lock it can take and whose pid runs nowhere here. Anything in doubt is left,
// with one line on stderr. Also the way names are shown in messages. Main thread only.
#pragma once

#include <cstdio>
#include <string>

namespace host {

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
    int lock_ = -1; // holds the partial output's lock until it is committed or removed
    bool folder_ = false;
};

// A private folder for intermediate files, "<prefix><pid>-XXXXXX" under TMPDIR, or the system's
// temporary folder when TMPDIR names no usable folder (missing, empty, relative, not a folder);
// locked while the object lives, removed with it.
class TempFolder {
  public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    // Makes the folder. Returns "" or why none could be made.
    std::string make(const std::string& prefix);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int lock_ = -1;
};

// Removes this user's temporary folders made with `prefix` by runs that died, as above.
void clearDeadTempFolders(const std::string& prefix);

// Unlinks the partial files claimed and not yet committed or removed, for a signal handler that
// ends the process at once (async-signal-safe; a few files at most are tracked).
void removePartialFilesNow();

// Why a file could not be written at path (no such directory, a directory or a special file in
// the way, a file with hard links, no permission), or "" when it can.
std::string outputProblem(const std::string& path);

// The path as it appears in a message: as it is, or quoted with C escapes when it holds a
// control character, so that a message stays one line.
std::string shown(const std::string& path);

// "cannot write <path>: <why>", the path shown as above.
std::string cannotWrite(const std::string& path, const std::string& why);

} // namespace host
