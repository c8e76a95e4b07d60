// The scene-window table and its walk. Rows overlap (the second text block's step is shorter
// than its window), so a frame may draw several rows; later rows cover earlier ones.
#include "driver/timeline.h"

#include <algorithm>

namespace driver {

// Each step is the scene-local time the later rows lose; the second text block's step (2500) is
// shorter than its window (last 3499), so it stays drawn over the cube. The steps sum to
// kTimelineEndUnits.
const SceneWindow kSceneWindows[kSceneWindowCount] = {
    {Scene::Title, 1, 1299, 1300},          {Scene::Subtitle, 101, 1532, 1533},
    {Scene::Fluid, 101, 5499, 5500},        {Scene::Chart, 101, 7999, 8000},
    {Scene::FirstTextBlock, 1, 3499, 3500}, {Scene::SecondTextBlock, 1, 3499, 2500},
    {Scene::Cube, 1, 2999, 3000},           {Scene::Credits, 1, 3549, 3550},
};

DrawnRows rowsAt(int t) {
    DrawnRows drawn;
    for (const SceneWindow& row : kSceneWindows) {
        // A row is tested before its step is taken: t = 1401 misses the title, becomes 101 and
        // draws the subtitle at local time 101.
        if (row.first <= t && t <= row.last) drawn.rows[drawn.count++] = {row.scene, t};
        t -= row.step;
    }
    return drawn;
}

GlobalWindow globalWindow(Scene scene) {
    int offset = 0;
    for (const SceneWindow& row : kSceneWindows) {
        if (row.scene == scene) return {offset + row.first, offset + row.last};
        offset += row.step;
    }
    // A scene absent from the table gets an empty window, first above last, so no t lies inside
    // it.
    return {offset, offset - 1};
}

int timelineValue(std::uint32_t nowMs, std::uint32_t clockStartMs) {
    // Unsigned subtraction wraps, and the signed cast turns a clock reading before clockStartMs
    // into a negative value.
    return static_cast<std::int32_t>(nowMs - clockStartMs) / kTimelineUnitMs;
}

std::string quotedText(const std::string& text) {
    constexpr std::size_t kShownBytes = 64;
    static const char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const unsigned char c : text.substr(0, kShownBytes)) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
            quoted += static_cast<char>(c);
        else
            quoted += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
    return quoted + (text.size() > kShownBytes ? "\"..." : "\"");
}

std::string parseTimelineValue(const std::string& text, int& t) {
    bool digits = !text.empty() && text.size() <= 64;
    for (const char c : text)
        digits = digits && c >= '0' && c <= '9';
    if (!digits) return quotedText(text) + " is not a whole decimal number";
    // All zeros find no other digit, so the last zero is kept: "000" reads as "0".
    const std::size_t start = std::min(text.find_first_not_of('0'), text.size() - 1);
    const std::string value = text.substr(start); // leading zeros left out, as the number reads
    // The length test comes first, so stoi never sees more than five digits and cannot overflow.
    if (value.size() > 5 || std::stoi(value) > kTimelineEndUnits)
        return value + " is after the end (" + std::to_string(kTimelineEndUnits) + ")";
    t = std::stoi(value);
    return "";
}

std::string checkTimelineText(std::string& text) {
    int t = 0;
    const std::string problem = parseTimelineValue(text, t);
    if (problem.empty()) text = std::to_string(t);
    return problem;
}

bool timelineOver(int t) {
    for (const SceneWindow& row : kSceneWindows)
        t -= row.step;
    // Holds for every t >= 28883, the sum of the steps.
    return t >= 0;
}

} // namespace driver
