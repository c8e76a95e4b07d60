// PNG files for the capture tool: 8-bit RGB, top row first in the file whatever the row order
// in memory. A file is written under a temporary name and renamed when complete, so a failed
// write leaves nothing under the final name. Errors come back as one line of text.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

enum class RowOrder { TopFirst, BottomFirst };

// Writes width x height RGB pixels (3 bytes each, rows packed) to path. Returns "" on success,
// otherwise the reason.
std::string writePng(const std::string& path, int width, int height, const std::uint8_t* rgb,
                     RowOrder order);

// Reads back the 1920x1080 screen framebuffer (GL rows run bottom up) and writes it to path.
// Needs a current context; returns "" on success, otherwise the reason.
std::string writeScreenPng(const std::string& path);

} // namespace capture
