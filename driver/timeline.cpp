// The scene-window table and its walk. Rows overlap (the second text block's step is shorter
// than its window), so a frame may draw several rows; later rows cover earlier ones.
#include "driver/timeline.h"

namespace driver {

const SceneWindow kSceneWindows[kSceneWindowCount] = {
    {Scene::Title, 1, 1299, 1300},          {Scene::Subtitle, 101, 1532, 1533},
    {Scene::Fluid, 101, 5499, 5500},        {Scene::Chart, 101, 7999, 8000},
    {Scene::FirstTextBlock, 1, 3499, 3500}, {Scene::SecondTextBlock, 1, 3499, 2500},
    {Scene::Cube, 1, 2999, 3000},           {Scene::Credits, 1, 3549, 3550},
};

DrawnRows rowsAt(int t) {
    DrawnRows drawn;
    for (const SceneWindow& row : kSceneWindows) {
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
    return {offset, offset - 1};
}

int timelineValue(std::uint32_t nowMs, std::uint32_t clockStartMs) {
    return static_cast<std::int32_t>(nowMs - clockStartMs) / kTimelineUnitMs;
}

bool timelineOver(int t) {
    for (const SceneWindow& row : kSceneWindows)
        t -= row.step;
    return t >= 0;
}

} // namespace driver
