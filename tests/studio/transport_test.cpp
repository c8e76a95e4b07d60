// The transport's arithmetic against the timeline's table written out by hand, and the frame
// grid against a 60 fps run enumerated frame by frame (the fluid's replay frames). The command
// words, the reasons a refused one is given, and the command stream's lines, over-long ones cut.
#include "studio/input.h"
#include "studio/transport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using studio::Command;
using studio::Transport;

// The scene windows' first units: title, subtitle, fluid, chart, the text blocks, cube, credits.
TEST(Transport, SceneKeysGoToTheWindowsStarts) {
    struct Case {
        int t, previous, next;
    };
    const Case cases[] = {
        {0, 0, 1},
        {1, 0, 1401},
        {600, 1, 1401},
        {1401, 1, 2934},
        {2000, 1401, 2934},
        {2934, 1401, 8434},
        {9000, 8434, 16334},
        {16334, 8434, 19834},
        {22000, 19834, 22334},
        {22334, 19834, 25334},
        {25334, 22334, 25334},
        {28883, 25334, 28883},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(studio::previousSceneStart(c.t), c.previous) << "t " << c.t;
        EXPECT_EQ(studio::nextSceneStart(c.t), c.next) << "t " << c.t;
    }
}

// Frame k of a 60 fps run from the fluid's start at 2934 shows 2934 + floor(k * 1000 / 180).
std::vector<int> runFrames() {
    std::vector<int> frames;
    for (long k = -600; k <= 5400; ++k) {
        const long units = k * 1000;
        const long whole = units >= 0 ? units / 180 : -((-units + 179) / 180);
        frames.push_back(2934 + static_cast<int>(whole));
    }
    return frames;
}

TEST(Transport, FrameStepsFollowTheFluidReplaysRun) {
    const std::vector<int> frames = runFrames();
    for (int t = 2800; t <= 3100; ++t) {
        const int after = *std::upper_bound(frames.begin(), frames.end(), t);
        const int before = *(std::lower_bound(frames.begin(), frames.end(), t) - 1);
        ASSERT_EQ(studio::frameAfter(t), after) << "t " << t;
        ASSERT_EQ(studio::frameBefore(t), before) << "t " << t;
    }
    // Written out: the run's first frames and the one before its start.
    EXPECT_EQ(studio::frameAfter(2934), 2939);
    EXPECT_EQ(studio::frameAfter(2939), 2945);
    EXPECT_EQ(studio::frameAfter(2945), 2950);
    EXPECT_EQ(studio::frameBefore(2934), 2928);
}

TEST(Transport, CommandsMoveWithinTheTimeline) {
    struct Case {
        Transport from;
        Command command;
        int t;
        bool playing;
    };
    const Case cases[] = {
        {{100, false}, Command::Back, 0, false},
        {{1000, false}, Command::Back, 667, false},
        {{1000, true}, Command::ForwardFar, 4330, true},
        {{28000, false}, Command::ForwardFar, 28883, false},
        {{9000, true}, Command::Home, 0, true},
        {{2934, false}, Command::FrameForward, 2939, false},
        {{2934, true}, Command::FrameForward, 2934, true}, // steps only while paused
        {{2934, false}, Command::FrameBack, 2928, false},
        {{0, false}, Command::FrameBack, 0, false},
        {{500, false}, Command::PlayPause, 500, true},
        {{500, true}, Command::PlayPause, 500, false},
        {{28883, false}, Command::PlayPause, 28883, false}, // nothing left to play
    };
    for (const Case& c : cases) {
        const Transport to = studio::apply(c.from, c.command);
        EXPECT_EQ(to.t, c.t) << "from " << c.from.t << ", command " << int(c.command);
        EXPECT_EQ(to.playing, c.playing) << "from " << c.from.t << ", command " << int(c.command);
    }
}

TEST(Transport, LoopKeepsTheSceneShownAndRestartsAtItsEnd) {
    // 22500 draws the second text block and, over it, the cube: the cube is what is seen.
    Transport cube = studio::apply({22500, true}, Command::Loop);
    ASSERT_TRUE(cube.looping);
    EXPECT_EQ(cube.loop.first, 22334);
    EXPECT_EQ(cube.loop.last, 25332);
    bool restarted = false;
    cube.t = 25300;
    EXPECT_EQ(studio::advance(cube, 25320, restarted).t, 25320);
    EXPECT_FALSE(restarted);
    EXPECT_EQ(studio::advance(cube, 25400, restarted).t, 22334);
    EXPECT_TRUE(restarted);
    EXPECT_FALSE(studio::apply(cube, Command::Loop).looping);

    // Between the title and the subtitle nothing is drawn: nothing to loop.
    EXPECT_FALSE(studio::apply({1350, true}, Command::Loop).looping);

    // Without a loop a run stops at the end of the show.
    const Transport end = studio::advance({28800, true}, 29000, restarted);
    EXPECT_EQ(end.t, 28883);
    EXPECT_FALSE(end.playing);
}

TEST(Input, CommandWordsNameTheKeysActions) {
    struct Case {
        const char* word;
        studio::Do what;
        Command command;
        int t;
    };
    const Case cases[] = {
        {"space", studio::Do::Transport, Command::PlayPause, 0},
        {"shift+right", studio::Do::Transport, Command::ForwardFar, 0},
        {"pagedown", studio::Do::Transport, Command::NextScene, 0},
        {"period", studio::Do::Transport, Command::FrameForward, 0},
        {"s", studio::Do::Screenshot, Command::PlayPause, 0},
        {"at 2950", studio::Do::JumpTo, Command::PlayPause, 2950},
        {"at 0", studio::Do::JumpTo, Command::PlayPause, 0},
        {"at 028883", studio::Do::JumpTo, Command::PlayPause, 28883},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<studio::Action> action = studio::actionOfWord(c.word, problem);
        ASSERT_TRUE(action) << c.word << ": " << problem;
        EXPECT_EQ(action->what, c.what) << c.word;
        EXPECT_EQ(action->command, c.command) << c.word;
        EXPECT_EQ(action->t, c.t) << c.word;
    }
}

// A refused line is said in one line, quoted with its control bytes (NUL too) written out and
// cut short, and a time by the rule every program reads times by.
TEST(Input, RefusedWordsSayWhyWithTheLineQuoted) {
    const std::string longWord(100, 'w');
    struct Case {
        std::string word, problem;
    };
    const Case cases[] = {
        {"jump", "no such command: \"jump\""},
        {std::string("s\0x\x1b[2J", 7), "no such command: \"s\\x00x\\x1b[2J\""},
        {"say \"hi\"", "no such command: \"say \\x22hi\\x22\""},
        {longWord, "no such command: \"" + longWord.substr(0, 64) + "\"..."},
        {"at", "at: \"\" is not a whole decimal number"},
        {"at -1", "at: \"-1\" is not a whole decimal number"},
        {"at -0", "at: \"-0\" is not a whole decimal number"},
        {"at +100", "at: \"+100\" is not a whole decimal number"},
        {"at  5", "at: \" 5\" is not a whole decimal number"},
        {"at 0x10", "at: \"0x10\" is not a whole decimal number"},
        {"at 12x", "at: \"12x\" is not a whole decimal number"},
        {"at 28884", "at: 28884 is after the end (28883)"},
        {"at 99999999999", "at: 99999999999 is after the end (28883)"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(studio::actionOfWord(c.word, problem)) << c.problem;
        EXPECT_EQ(problem, c.problem);
    }
}

// The lines of a command file as the session takes them, one call a turn, until none comes.
std::vector<studio::CommandLine> linesOf(const std::string& bytes) {
    char path[] = "/tmp/studio-commands-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
    studio::CommandStream stream;
    EXPECT_EQ(stream.open(path), "");
    std::vector<studio::CommandLine> lines;
    int quietTurns = 0;
    while (quietTurns < 100) // a long line takes a few turns to pass
        if (std::optional<studio::CommandLine> line = stream.nextLine())
            lines.push_back(*line), quietTurns = 0;
        else
            ++quietTurns;
    std::remove(path);
    return lines;
}

TEST(Input, CommandLinesAreBoundedAndAnOverLongOneIsRefusedWhole) {
    const std::string most(studio::kMostCommandBytes, 'a');
    const std::string huge(3 << 20, 'h'); // longer than one turn's reads
    const std::vector<studio::CommandLine> lines =
        linesOf("space\n" + most + "\n" + most + "b\nidle\r\n" + huge + "\nat 5\n" + huge);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"space", false},
        {most, false},
        {most, true},
        {"idle", false},
        {huge.substr(0, studio::kMostCommandBytes), true},
        {"at 5", false},
        {huge.substr(0, studio::kMostCommandBytes), true}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i].first) << "line " << i;
        EXPECT_EQ(lines[i].tooLong, expected[i].second) << "line " << i;
    }
}

TEST(Input, ACommandStreamIsAFileOrStandardInput) {
    studio::CommandStream stream;
    EXPECT_EQ(stream.open("/tmp"), "cannot read /tmp: Is a directory");
    EXPECT_EQ(studio::CommandStream().open(""), "cannot read \"\": the name is empty");
    EXPECT_EQ(studio::CommandStream().open("/no/such/file"),
              "cannot read /no/such/file: No such file or directory");
    EXPECT_EQ(studio::CommandStream().open("/no/\x1b[2J"),
              "cannot read \"/no/\\x1b[2J\": No such file or directory");
}

} // namespace
