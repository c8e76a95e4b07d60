// The timeline as a pure function: which rows a timeline value draws with which scene-local
// times, the global windows, the clock arithmetic and the end of the intro.
#include "driver/timeline.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using driver::Scene;

struct RowsCase {
    int t;
    std::vector<driver::DrawnRow> expected;
};

TEST(Timeline, RowsAndSceneLocalTimes) {
    const std::vector<RowsCase> cases = {
        {0, {}},
        {1, {{Scene::Title, 1}}},
        {1290, {{Scene::Title, 1290}}},
        {1299, {{Scene::Title, 1299}}},
        {1300, {}},
        {1400, {}},
        {1401, {{Scene::Subtitle, 101}}},
        {1410, {{Scene::Subtitle, 110}}}, // a frame after 1290: the title's rest is skipped
        {2832, {{Scene::Subtitle, 1532}}},
        {2833, {}},
        {2934, {{Scene::Fluid, 101}}},
        {8332, {{Scene::Fluid, 5499}}},
        {8333, {}},
        {8434, {{Scene::Chart, 101}}},
        {16332, {{Scene::Chart, 7999}}},
        {16333, {}},
        {16334, {{Scene::FirstTextBlock, 1}}},
        {19832, {{Scene::FirstTextBlock, 3499}}},
        {19833, {}},
        {19834, {{Scene::SecondTextBlock, 1}}},
        {22333, {{Scene::SecondTextBlock, 2500}}},
        {22334, {{Scene::SecondTextBlock, 2501}, {Scene::Cube, 1}}},
        {23332, {{Scene::SecondTextBlock, 3499}, {Scene::Cube, 999}}},
        {23333, {{Scene::Cube, 1000}}},
        {25332, {{Scene::Cube, 2999}}},
        {25333, {}},
        {25334, {{Scene::Credits, 1}}},
        {28882, {{Scene::Credits, 3549}}},
        {driver::kTimelineEndUnits, {}},
        {-5, {}},
        {INT_MAX / 3, {}},
    };
    for (const RowsCase& c : cases) {
        const driver::DrawnRows drawn = driver::rowsAt(c.t);
        ASSERT_EQ(drawn.count, static_cast<int>(c.expected.size())) << "t = " << c.t;
        for (int i = 0; i < drawn.count; ++i) {
            EXPECT_EQ(drawn.rows[i].scene, c.expected[i].scene) << "t = " << c.t << " row " << i;
            EXPECT_EQ(drawn.rows[i].localTime, c.expected[i].localTime) << "t = " << c.t;
        }
    }
}

TEST(Timeline, GlobalWindowsAndTheirSum) {
    const struct {
        Scene scene;
        int first, last;
    } windows[] = {
        {Scene::Title, 1, 1299},
        {Scene::Subtitle, 1401, 2832},
        {Scene::Fluid, 2934, 8332},
        {Scene::Chart, 8434, 16332},
        {Scene::FirstTextBlock, 16334, 19832},
        {Scene::SecondTextBlock, 19834, 23332},
        {Scene::Cube, 22334, 25332},
        {Scene::Credits, 25334, 28882},
    };
    for (const auto& w : windows) {
        const driver::GlobalWindow got = driver::globalWindow(w.scene);
        EXPECT_EQ(got.first, w.first) << int(w.scene);
        EXPECT_EQ(got.last, w.last) << int(w.scene);
    }
    int sum = 0;
    for (const driver::SceneWindow& row : driver::kSceneWindows)
        sum += row.step;
    EXPECT_EQ(sum, driver::kTimelineEndUnits);
}

TEST(Timeline, EndsAtTheLastUnit) {
    EXPECT_EQ(driver::kTimelineEndUnits, 86649 / 3); // 86.649 s in units of 3 ms
    EXPECT_FALSE(driver::timelineOver(0));
    EXPECT_FALSE(driver::timelineOver(driver::kTimelineEndUnits - 1));
    EXPECT_TRUE(driver::timelineOver(driver::kTimelineEndUnits));
    EXPECT_TRUE(driver::timelineOver(40000));
    EXPECT_FALSE(driver::timelineOver(-1));
}

TEST(Timeline, ClockInThreeMillisecondUnits) {
    EXPECT_EQ(driver::timelineValue(1000, 1000), 0);
    EXPECT_EQ(driver::timelineValue(1002, 1000), 0);
    EXPECT_EQ(driver::timelineValue(1003, 1000), 1);
    EXPECT_EQ(driver::timelineValue(86649, 0), 28883);
    // The counter wrapped between the clock start and now: the difference still holds.
    EXPECT_EQ(driver::timelineValue(5, 0xFFFFFFFBu), 3);
    // A difference past 2^31 is a negative signed value, divided toward zero.
    EXPECT_EQ(driver::timelineValue(0x80000000u, 0), INT_MIN / 3);
}

} // namespace

// Every program reads a time by one rule: decimal digits only, within the timeline.
TEST(Timeline, ParsesTimesByOneRule) {
    struct Case {
        const char* text;
        int expected;       // -1: refused
        const char* reason; // when refused
    };
    const Case cases[] = {
        {"0", 0, ""},
        {"28883", 28883, ""},
        {"007", 7, ""},
        {"28884", -1, "28884 is after the end (28883)"},
        {"99999999999999999999", -1, "99999999999999999999 is after the end (28883)"},
        {"abc", -1, "\"abc\" is not a whole decimal number"},
        {"0x10", -1, "\"0x10\" is not a whole decimal number"},
        {" 5", -1, "\" 5\" is not a whole decimal number"},
        {"-0", -1, "\"-0\" is not a whole decimal number"},
        {"+100", -1, "\"+100\" is not a whole decimal number"},
        {"", -1, "\"\" is not a whole decimal number"},
        {"1\x1b[2J", -1, "\"1\\x1b[2J\" is not a whole decimal number"},
    };
    for (const Case& c : cases) {
        int t = -1;
        const std::string why = driver::parseTimelineValue(c.text, t);
        EXPECT_EQ(why, c.reason) << c.text;
        EXPECT_EQ(t, c.expected) << c.text;
        // As an option's check: the same reason, and the text the number it reads as.
        std::string text = c.text;
        EXPECT_EQ(driver::checkTimelineText(text), c.reason) << c.text;
        EXPECT_EQ(text, c.expected < 0 ? std::string(c.text) : std::to_string(c.expected));
    }
}
