// Screenshots: the picture in the 1920x1080 framebuffer that stands for the window, read back as
// the capture tool reads its frames (gl::readRGB, bottom row first) and written as an 8-bit RGB
// PNG with the same encoder settings, so that a screenshot at t equals the capture tool's still
// at t byte for byte. The overlay is drawn on the window, never into the picture.
#pragma once

#include <string>

namespace studio {

// "tarvaxen-<t>.png".
std::string screenshotName(int t);

// Writes the picture to `path` as the capture tool writes its outputs (host/output.h). Returns
// "" or the reason it could not be written, naming the path.
std::string writeScreenshot(const std::string& path);

} // namespace studio
