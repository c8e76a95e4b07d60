// Caption arithmetic without GL: the text blocks' y values (single-precision origin, the 0.3
// and each line's offset taken off in double precision, each result rounded to single) and
// which chart captions show at the switch-over times.
#include "driver/captions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using driver::blockOrigin;
using driver::lineY;

// The expected floats follow the rounding steps exactly; computing all in double, or the line
// offsets in single precision, lands an ulp or two away from several of them.
TEST(CaptionArithmetic, TextBlockOrigins) {
    const struct {
        int t, divisor;
        float expected;
        double approx;
    } cases[] = {
        {1, 1600, -0x1.328f5cp-2f, -0.299375},
        {3499, 1600, 0x1.e30a4p+0f, 1.886875},
        {2500, 1600, 0x1.433334p+0f, 1.2625},
        {3549, 1500, 0x1.0872bp+1f, 2.066},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blockOrigin(c.t, c.divisor), c.expected) << "T = " << c.t;
        EXPECT_NEAR(blockOrigin(c.t, c.divisor), c.approx, 1e-6) << "T = " << c.t;
    }
}

TEST(CaptionArithmetic, LineBaselines) {
    const driver::TextBlock& first = driver::kFirstTextBlock;
    const float firstStart = blockOrigin(1, first.divisor);
    EXPECT_EQ(lineY(firstStart, first.lines[0].offset), -0x1.ffae14p-1f); // -0.999375
    const float firstEnd = blockOrigin(3499, first.divisor);
    EXPECT_EQ(lineY(firstEnd, first.lines[6].offset), -0x1.b47accp-3f); // -0.213125

    const driver::TextBlock& second = driver::kSecondTextBlock;
    const float secondLast = blockOrigin(2500, second.divisor);
    const float expected[] = {0x1.200002p-1f, 0x1.733336p-2f, 0x1.4cccd4p-3f, -0x1.33331ap-5f,
                              -0x1.e6666p-3f};
    const double approx[] = {0.5625, 0.3625, 0.1625, -0.0375, -0.2375};
    ASSERT_EQ(second.lineCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lineY(secondLast, second.lines[i].offset), expected[i]) << "line " << i + 1;
        EXPECT_NEAR(lineY(secondLast, second.lines[i].offset), approx[i], 1e-6);
    }

    const driver::TextBlock& credits = driver::kCreditsBlock;
    const float creditsEnd = blockOrigin(3549, credits.divisor);
    EXPECT_GT(lineY(creditsEnd, credits.lines[1].offset), 1.0f);         // above the top edge
    EXPECT_EQ(lineY(creditsEnd, credits.lines[6].offset), 0x1.0e56p-4f); // 0.066
}

std::set<std::string> chartCaptionsAt(int t) {
    std::set<std::string> shown;
    for (const driver::FixedCue& cue : driver::kChartCaptions)
        if (driver::cueShown(cue, t)) shown.insert(cue.text);
    return shown;
}

TEST(CaptionCues, ChartCaptionsAtSwitchOverTimes) {
    const std::set<std::string> fixed = {
        "Fact check: which famous group is greeted the most, compared to their productivity?",
        "#Releases", "Greets/Release"};
    auto with = [&](std::initializer_list<std::string> more) {
        std::set<std::string> all = fixed;
        all.insert(more);
        return all;
    };
    const std::set<std::string> names = with({"Brenvalis", "Ostrevanne", "VOQ", "Tandro Mesk"});
    EXPECT_EQ(chartCaptionsAt(101), fixed);
    EXPECT_EQ(chartCaptionsAt(1500), fixed);
    EXPECT_EQ(chartCaptionsAt(1501), with({"Brenvalis", "10"}));
    EXPECT_EQ(chartCaptionsAt(3000), with({"Brenvalis"}));
    EXPECT_EQ(chartCaptionsAt(4299), with({"Brenvalis", "Ostrevanne", "100"}));
    EXPECT_EQ(chartCaptionsAt(6000), names);
    std::set<std::string> last = names;
    last.insert({"And you", "8"});
    EXPECT_EQ(chartCaptionsAt(6001), last);
    EXPECT_EQ(chartCaptionsAt(7999), last);
}

} // namespace
