// Outputs written beside their final names: a file or folder appears under its name only when
// committed, whole; an abandoned one leaves nothing; a link planted where the writer works, or
// under the final name, is never written through; a folder for a sequence must be new or empty;
// leftovers go only when their run has provably died and they bear the name made for the output.
#include "capture/scratch_dir.h"
#include "host/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::clearDeadTempFolders;
using host::OutputFile;
using host::TempFolder;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Outputs : public ScratchDir {
  protected:
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(dir))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
};

TEST_F(Outputs, FileAppearsOnlyWhenCommittedAndAbandonedOnesLeaveNothing) {
    const fs::path film = dir / "film.mp4";
    {
        OutputFile out;
        ASSERT_EQ(out.claimFile(film.string()), "");
        std::fputs("whole", out.stream());
        EXPECT_FALSE(fs::exists(film));
        EXPECT_EQ(out.commit(), "");
    }
    EXPECT_EQ(contents(film), "whole");
    {
        OutputFile out;
        ASSERT_EQ(out.claimFile(film.string()), "");
        std::fputs("half", out.stream());
    } // abandoned
    EXPECT_EQ(contents(film), "whole");
    EXPECT_EQ(names(), std::vector<std::string>{"film.mp4"});
}

TEST_F(Outputs, PlantedLinksAreNeverWrittenThrough) {
    std::ofstream(dir / "victim") << "precious";
    // Where the writer used to work: the output is written beside it.
    fs::create_symlink(dir / "victim", dir / "song.wav.part");
    OutputFile out;
    ASSERT_EQ(out.claimFile((dir / "song.wav").string()), "");
    std::fputs("song", out.stream());
    ASSERT_EQ(out.commit(), "");
    EXPECT_EQ(contents(dir / "victim"), "precious");
    EXPECT_EQ(contents(dir / "song.wav"), "song");
    // Under the final name itself: refused, the link and its file left as they are.
    fs::create_symlink(dir / "victim", dir / "film.mp4");
    OutputFile film;
    EXPECT_NE(film.claimFile((dir / "film.mp4").string()).find("it is a symbolic link"),
              std::string::npos);
    EXPECT_TRUE(fs::is_symlink(dir / "film.mp4"));
    EXPECT_EQ(contents(dir / "victim"), "precious");
}

TEST_F(Outputs, CommittedFileHasTheModeOfAnyNewFile) {
    const mode_t previous = umask(022);
    OutputFile out;
    ASSERT_EQ(out.claimFile((dir / "f.png").string()), "");
    ASSERT_EQ(out.commit(), "");
    umask(previous);
    struct stat st {};
    ASSERT_EQ(stat((dir / "f.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(Outputs, FolderMustBeNewOrEmptyAndAppearsWholeWhenCommitted) {
    fs::create_directories(dir / "old");
    std::ofstream(dir / "old" / "frame_00099.png") << "stale";
    std::ofstream(dir / "file") << "a file";
    struct Case {
        const char* name;
        const char* problem; // "" when the folder can be claimed
    };
    const Case cases[] = {
        {"old", "the folder is not empty"},
        {"file", "it is not a folder"},
        {"new/deeper/seq", ""},
        {"empty", ""},
        {"empty-with-slash/", ""},
    };
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "empty-with-slash");
    for (const Case& c : cases) {
        const fs::path path = dir / c.name;
        OutputFile out;
        const std::string problem = out.claimFolder(path.string());
        if (*c.problem) {
            EXPECT_NE(problem.find(path.string() + ": " + c.problem), std::string::npos) << problem;
            continue;
        }
        ASSERT_EQ(problem, "") << c.name;
        std::ofstream(fs::path(out.partial()) / "frame_00000.png") << "new";
        EXPECT_TRUE(!fs::exists(path) || fs::is_empty(path)) << c.name; // not yet there
        ASSERT_EQ(out.commit(), "") << c.name;
        EXPECT_EQ(contents(path / "frame_00000.png"), "new") << c.name;
    }
    EXPECT_EQ(contents(dir / "old" / "frame_00099.png"), "stale");
    EXPECT_EQ(names(),
              (std::vector<std::string>{"empty", "empty-with-slash", "file", "new", "old"}));
}

TEST_F(Outputs, AbandonedFolderLeavesNothing) {
    {
        OutputFile out;
        ASSERT_EQ(out.claimFolder((dir / "seq").string()), "");
        std::ofstream(fs::path(out.partial()) / "frame_00000.png") << "begun";
    }
    EXPECT_TRUE(names().empty());
}

// What stands in the folder before a claim, named like a leftover or not.
enum class Planted {
    File,              // a file nobody holds
    HeldFile,          // a file whose lock a live run holds (in a namespace of its own)
    Folder,            // a folder with its lock file, which nobody holds
    HeldFolder,        // a folder whose lock file a live run holds
    FolderWithoutLock, // a folder with no lock file, as a user's own would be
};

struct Plant {
    std::string name;
    Planted what;
    bool removed; // by the claim's cleaner
};

// A pid that ran and has ended: what a dead run left carries it.
std::string deadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

class Leftovers : public Outputs {
  protected:
    ~Leftovers() override {
        for (const int fd : held_)
            close(fd);
    }

    // Plants every row in folder, a lock held on the Held ones as a live run would hold it.
    void plant(const fs::path& folder, const std::vector<Plant>& rows) {
        fs::create_directories(folder);
        for (const Plant& p : rows) {
            const fs::path at = folder / p.name;
            const bool isFile = p.what == Planted::File || p.what == Planted::HeldFile;
            if (isFile) {
                std::ofstream(at) << "kept bytes";
            } else {
                fs::create_directories(at);
                std::ofstream(at / "photo.jpg") << "a photo";
            }
            const fs::path lock = isFile ? at : at / ".partial.lock";
            if (p.what == Planted::Folder || p.what == Planted::HeldFolder) std::ofstream{lock};
            if (p.what == Planted::HeldFile || p.what == Planted::HeldFolder) {
                const int fd = open(lock.c_str(), O_RDWR);
                ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << p.name;
                held_.push_back(fd);
            }
        }
    }

    static void expectRemovedAsListed(const fs::path& folder, const std::vector<Plant>& rows) {
        for (const Plant& p : rows)
            EXPECT_EQ(fs::exists(fs::symlink_status(folder / p.name)), !p.removed) << p.name;
    }

  private:
    std::vector<int> held_;
};

TEST_F(Leftovers, OnlyADeadRunsPartialOfTheSameOutputGoes) {
    const std::string dead = deadPid();
    const std::vector<Plant> rows = {
        {"film.mp4.part-" + dead + "-Abc123", Planted::File, true},
        {"film.mp4.part-" + dead + "-Abc124", Planted::HeldFile, false},
        {"film.mp4.part-" + dead + "-Abc125", Planted::Folder, false}, // a file is made here
        {"film.mp4.part-" + dead + "-Abc12", Planted::File, false},
        {"film.mp4.part-" + dead + "-Ab.123", Planted::File, false},
        {"film.mp4.part-0" + dead + "-Abc123", Planted::File, false},
        {"film.mp4.part-" + dead + "-Abc123.mp4", Planted::File, false},
        {"other.mp4.part-" + dead + "-Abc123", Planted::File, false},
        {"lecture.part-" + dead + "-hd.mp4", Planted::File, false},
        {"report.part-" + dead + "-v1.pdf", Planted::File, false},
        {"thesis.part-" + dead + "-draft1", Planted::File, false},
        {"photos.part-" + dead + "-2024ab", Planted::FolderWithoutLock, false},
        {"photos.part-" + dead + "-2024ac", Planted::Folder, false},
    };
    plant(dir, rows);
    OutputFile out;
    ASSERT_EQ(out.claimFile((dir / "film.mp4").string()), "");
    expectRemovedAsListed(dir, rows);
    // The new partial file is locked for as long as it is claimed.
    const int other = open(out.partial().c_str(), O_RDWR);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
}

TEST_F(Leftovers, OnlyADeadRunsPartialFolderOfTheSameOutputGoes) {
    const std::string dead = deadPid();
    const std::vector<Plant> rows = {
        {"seq.part-" + dead + "-Abc123", Planted::Folder, true},
        {"seq.part-" + dead + "-Abc124", Planted::HeldFolder, false},
        {"seq.part-" + dead + "-Abc125", Planted::FolderWithoutLock, false},
        {"seq.part-" + dead + "-Abc126", Planted::File, false}, // a folder is made here
        {"sequel.part-" + dead + "-Abc123", Planted::Folder, false},
    };
    plant(dir, rows);
    OutputFile out;
    ASSERT_EQ(out.claimFolder((dir / "seq").string()), "");
    expectRemovedAsListed(dir, rows);
    const int other = open((out.partial() + "/.partial.lock").c_str(), O_RDWR);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    ASSERT_EQ(out.commit(), "");
    EXPECT_TRUE(fs::is_empty(dir / "seq")); // the lock file is not part of the output
}

TEST_F(Leftovers, OnlyADeadRunsTemporaryFolderGoes) {
    const std::string dead = deadPid();
    const std::vector<Plant> rows = {
        {"tool-" + dead + "-Abc123", Planted::Folder, true},
        {"tool-" + dead + "-Abc124", Planted::HeldFolder, false},
        {"tool-" + dead + "-Abc125", Planted::FolderWithoutLock, false},
        {"tool-" + dead + "-Abc126", Planted::File, false},
        {"othertool-" + dead + "-Abc123", Planted::Folder, false},
    };
    plant(dir / "tmp", rows);
    const char* previous = std::getenv("TMPDIR");
    const std::string restore = previous ? previous : "";
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    clearDeadTempFolders("tool-");
    {
        TempFolder made;
        ASSERT_EQ(made.make("tool-"), "");
        EXPECT_EQ(fs::path(made.path()).parent_path(), dir / "tmp");
        const int other = open((made.path() + "/.partial.lock").c_str(), O_RDWR);
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        close(other);
    }
    previous ? setenv("TMPDIR", restore.c_str(), 1) : unsetenv("TMPDIR");
    expectRemovedAsListed(dir / "tmp", rows);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "tmp"), fs::directory_iterator()), 4);
}

} // namespace
