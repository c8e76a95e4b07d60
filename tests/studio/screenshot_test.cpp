// The studio's screenshot written as the capture tool writes its outputs: a link planted where
// it writes or under the name is never written through, a directory or a full disk is named
// with the system's reason, a replaced screenshot keeps its mode, and a failure leaves nothing.
#include "capture/scratch_dir.h"
#include "gl/gl.h"
#include "studio/screenshot.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each link case compares the victim's bytes with this text afterwards, so any write through a
// link shows up as a difference.
constexpr char kVictim[] = "a file a link points to, which must keep its bytes";

// Each case runs in its own new folder. An error must begin with "cannot write <full path>" and
// end with `said`.
struct Case {
    std::string what;
    std::string name;                           // the screenshot's name in the case's folder
    std::function<bool(const fs::path&)> plant; // false: the case cannot run here (said why)
    std::string said;                           // "" for success, else the end of the reason
    // This list is compared with the folder's sorted listing, so it must be written in sorted
    // order.
    std::vector<std::string> left;              // the folder's entries afterwards
    // This check is optional. It runs only after the case's plant succeeded, which is why the
    // full-disk case unmounts here.
    std::function<void(const fs::path&)> verify = {};
};

// Bytes 1 to 3 of a PNG signature spell "PNG". A link is rejected even if it points to a PNG,
// because the screenshot must be a regular file.
bool isPng(const fs::path& path) {
    return !fs::is_symlink(path) && scratch::contents(path).substr(1, 3) == "PNG";
}

// stat follows links, and the mask keeps the permission, setuid, setgid and sticky bits. If stat
// fails, the zeroed struct gives 0.
mode_t modeOf(const fs::path& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// ScratchDir supplies `dir`, the folder the cases are created under.
class Screenshot : public ScratchDir {};

TEST_F(Screenshot, WrittenAsTheCaptureToolWritesItsOutputs) {
    testgl::ensureContext();
    testgl::clearTo(10, 20, 30);
    const std::vector<Case> cases = {
        {.what = "a link planted where the old writer wrote",
         .name = "tarvaxen-8600.png",
         .plant =
             [](const fs::path& d) {
                 // The link sits at the name plus ".partial". Success means the PNG was written
                 // elsewhere and the link and victim were left as they were.
                 std::ofstream(d / "victim") << kVictim;
                 fs::create_symlink(d / "victim", d / "tarvaxen-8600.png.partial");
                 return true;
             },
         .said = "",
         .left = {"tarvaxen-8600.png", "tarvaxen-8600.png.partial", "victim"},
         .verify =
             [](const fs::path& d) {
                 EXPECT_TRUE(scratch::contents(d / "victim") == kVictim)
                     << "the victim was written";
                 EXPECT_TRUE(isPng(d / "tarvaxen-8600.png"));
             }},
        {.what = "a link under the name",
         .name = "tarvaxen-8600.png",
         .plant =
             [](const fs::path& d) {
                 std::ofstream(d / "victim") << kVictim;
                 fs::create_symlink(d / "victim", d / "tarvaxen-8600.png");
                 return true;
             },
         .said = "tarvaxen-8600.png: it is a symbolic link; name the file itself",
         .left = {"tarvaxen-8600.png", "victim"},
         .verify =
             [](const fs::path& d) {
                 EXPECT_TRUE(scratch::contents(d / "victim") == kVictim)
                     << "the victim was written";
                 EXPECT_TRUE(fs::is_symlink(d / "tarvaxen-8600.png"));
             }},
        {.what = "a directory under the name",
         .name = "tarvaxen-8600.png",
         .plant =
             [](const fs::path& d) {
                 fs::create_directories(d / "tarvaxen-8600.png");
                 return true;
             },
         .said = "tarvaxen-8600.png: it is a directory",
         .left = {"tarvaxen-8600.png"}},
        {.what = "a private screenshot replaced",
         .name = "tarvaxen-8600.png",
         .plant =
             [](const fs::path& d) {
                 // Replacing the file must keep its 0600 mode rather than leaving a new file with
                 // the default mode.
                 std::ofstream(d / "tarvaxen-8600.png") << "the last screenshot";
                 fs::permissions(d / "tarvaxen-8600.png",
                                 fs::perms::owner_read | fs::perms::owner_write);
                 return true;
             },
         .said = "",
         .left = {"tarvaxen-8600.png"},
         .verify =
             [](const fs::path& d) {
                 EXPECT_TRUE(isPng(d / "tarvaxen-8600.png"));
                 EXPECT_EQ(modeOf(d / "tarvaxen-8600.png"), 0600u);
             }},
        {.what = "a full disk",
         .name = "disk/tarvaxen-8600.png",
         .plant =
             [](const fs::path& d) {
                 fs::create_directories(d / "disk");
                 // A 64k tmpfs is too small for the screenshot. Mounting needs root; otherwise the
                 // case prints a skip line in gtest's style and is not run.
                 const std::string mount =
                     "mount -t tmpfs -o size=64k tmpfs '" + (d / "disk").string() + "' 2>/dev/null";
                 if (geteuid() == 0 && std::system(mount.c_str()) == 0) return true;
                 std::printf("[  SKIPPED ] a full disk: mounting a small tmpfs needs root\n");
                 return false;
             },
         .said = "tarvaxen-8600.png: No space left on device",
         .left = {"disk"},
         .verify =
             [](const fs::path& d) {
                 EXPECT_TRUE(fs::is_empty(d / "disk"));
                 std::system(("umount '" + (d / "disk").string() + "'").c_str());
             }},
    };
    // A picture that compresses little, so that it cannot fit the small disk.
    std::srand(7);
    // The screen is filled with seeded random 8x8 blocks, so the picture is the same on each run
    // and does not compress below 64k. Scissoring is turned off afterwards so later clears and
    // reads cover the whole screen.
    for (int y = 0; y < testgl::kHeight; y += 8)
        for (int x = 0; x < testgl::kWidth; x += 8) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, 8, 8);
            glClearColor(std::rand() % 256 / 255.0f, std::rand() % 256 / 255.0f,
                         std::rand() % 256 / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    glDisable(GL_SCISSOR_TEST);
    // The counter also advances for skipped cases, so case0..case4 stay matched to the cases'
    // positions in the list.
    int ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path d = dir / ("case" + std::to_string(ran++));
        fs::create_directories(d);
        if (!c.plant(d)) continue;
        // An empty string means the screenshot was written.
        const std::string error = studio::writeScreenshot((d / c.name).string());
        // rfind at position 0 is a starts-with test. The size check keeps the end comparison
        // within the string.
        if (c.said.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_TRUE(error.rfind("cannot write " + (d / c.name).string(), 0) == 0 &&
                        error.size() >= c.said.size() &&
                        error.compare(error.size() - c.said.size(), c.said.size(), c.said) == 0)
                << error;
        // The listing is sorted because directory_iterator gives no fixed order.
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(d))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
        if (c.verify) c.verify(d);
    }
}

} // namespace
