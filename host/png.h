// PNG files for the Linux programs: 8-bit RGB, top row first in the file whatever the row order
// in memory. A picture is written into a claimed OutputFile and committed, so a failed write
// leaves nothing under the final name. Errors come back as one line of text, with the system's
// reason when the file system refused the bytes.
#pragma once

#include "host/output.h"

#include <cstdint>
#include <string>

namespace host {

enum class RowOrder { TopFirst, BottomFirst };

// Writes width x height RGB pixels (3 bytes each, rows packed) into the claimed file and commits
// it. Returns "" on success, otherwise the reason.
std::string writePng(OutputFile& file, int width, int height, const std::uint8_t* rgb,
                     RowOrder order);

// Reads back the 1920x1080 screen framebuffer (GL rows run bottom up) and writes it as above.
// Needs a current context; returns "" on success, otherwise the reason.
std::string writeScreenPng(OutputFile& file);

} // namespace host
