// Headless GL for tests: one offscreen 1920x1080 compatibility-profile context per process,
// with the GL entry points fetched and the framebuffer that stands for the window bound, and
// read-back of what was drawn.
// Pixels are in GL order: x from the left, y from the bottom, rows bottom first.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <vector>

namespace testgl {

constexpr int kWidth = platform::kPictureWidth;
constexpr int kHeight = platform::kPictureHeight;

// Opens the offscreen context and runs gl::load() on first use (later calls do nothing but
// rebind), binds platform::screenFramebuffer() and sets the viewport to 0,0,1920,1080.
void ensureContext();

// Clears the bound framebuffer to an opaque colour (8-bit components).
void clearTo(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// True when `program` linked.
bool linked(unsigned program);

// The RGB of one pixel of the bound read framebuffer.
std::array<std::uint8_t, 3> pixelAt(int x, int y);

// The whole 1920x1080 RGB frame of the bound read framebuffer, bottom row first.
std::vector<std::uint8_t> readRGB();

} // namespace testgl
