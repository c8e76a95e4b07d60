// Drawing one scene shader on its own for tests: the shared test context with the GL loader run,
// a program built from a source (the test fails when it does not link), a scene pass drawn into
// whatever framebuffer is bound, and small blocks drawn into a float target to see values before
// they are clamped to 8 bits. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace scenetest {

// Opens the test context, binds the test screen and runs the GL loader (once per process).
void ensureGL();

// A fragment-only program built from `source`; adds a test failure with the log if it does not
// link.
unsigned buildProgram(const char* source);

// A full-screen pass of `program` with `localTime` in the time channel, like the intro's.
void drawScene(unsigned program, int localTime);

// Clears the bound framebuffer to an opaque colour (8-bit components).
void clearTo(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The RGB floats, unclamped, of square blocks of `size` pixels whose lower left corners are
// `corners`, drawn alone (scissored) into a 1920x1080 float target; block after block, rows
// bottom first. The test screen is bound again afterwards.
std::vector<float> drawFloatBlocks(unsigned program, int localTime,
                                   const std::vector<std::pair<int, int>>& corners, int size);

} // namespace scenetest
