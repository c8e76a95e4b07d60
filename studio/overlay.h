// Text over the picture on the window: a few lines in the caption face, white on a dimmed band,
// drawn after the picture is shown and before the window is swapped, so that the picture itself
// (and every screenshot of it) never holds them. Needs the window's framebuffer bound with the
// viewport on the picture (platform::sdl::showPicture), program 0 and identity matrices.
#pragma once

#include <string>
#include <vector>

namespace studio {

enum class Corner { Top, Bottom };

// Draws `lines` from the picture's top or bottom edge down or up; lines too long for the
// picture are cut. Leaves blending off and program 0 current.
void drawLines(const std::vector<std::string>& lines, Corner corner);

// `text` cut into lines at its line ends, at most `most` of them (the last says how many more).
std::vector<std::string> splitLines(const std::string& text, std::size_t most);

} // namespace studio
