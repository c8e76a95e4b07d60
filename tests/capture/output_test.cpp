// Outputs written beside their final names: a file or folder appears under its name only when
// committed, whole; an abandoned one leaves nothing; a link planted where the writer works, or
// under the final name, is never written through; a folder for a sequence must be new or empty.
#include "capture/output.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
        capture::OutputFile out;
        ASSERT_EQ(out.claimFile(film.string()), "");
        std::fputs("whole", out.stream());
        EXPECT_FALSE(fs::exists(film));
        EXPECT_EQ(out.commit(), "");
    }
    EXPECT_EQ(contents(film), "whole");
    {
        capture::OutputFile out;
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
    capture::OutputFile out;
    ASSERT_EQ(out.claimFile((dir / "song.wav").string()), "");
    std::fputs("song", out.stream());
    ASSERT_EQ(out.commit(), "");
    EXPECT_EQ(contents(dir / "victim"), "precious");
    EXPECT_EQ(contents(dir / "song.wav"), "song");
    // Under the final name itself: refused, the link and its file left as they are.
    fs::create_symlink(dir / "victim", dir / "film.mp4");
    capture::OutputFile film;
    EXPECT_NE(film.claimFile((dir / "film.mp4").string()).find("it is a symbolic link"),
              std::string::npos);
    EXPECT_TRUE(fs::is_symlink(dir / "film.mp4"));
    EXPECT_EQ(contents(dir / "victim"), "precious");
}

TEST_F(Outputs, CommittedFileHasTheModeOfAnyNewFile) {
    const mode_t previous = umask(022);
    capture::OutputFile out;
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
        capture::OutputFile out;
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
        capture::OutputFile out;
        ASSERT_EQ(out.claimFolder((dir / "seq").string()), "");
        std::ofstream(fs::path(out.partial()) / "frame_00000.png") << "begun";
    }
    EXPECT_TRUE(names().empty());
}

} // namespace
