// Shared by the scene tests: the test context with the scene programs built, and small blocks of
// a scene pass drawn into a float target to see values before they are clamped to 8 bits.
// Main thread only.
#pragma once

#include "scenes/scenes.h"

#include <utility>
#include <vector>

namespace scenetest {

// Opens the test context, binds the test screen and builds the scene programs (once per
// process).
void ensureScenes();

// The RGB floats, unclamped, of square blocks of `size` pixels whose lower left corners are
// `corners`, drawn alone (scissored) by scene passes into a 1920x1080 float target; block after
// block, rows bottom first. The test screen is bound again afterwards.
std::vector<float> drawFloatBlocks(scenes::Program program, int localTime,
                                   const std::vector<std::pair<int, int>>& corners, int size);

} // namespace scenetest
