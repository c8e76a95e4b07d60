// The studio's session: the intro's frames in a desktop window, driven by the transport, with
// the fluid replayed after a jump, shaders reloaded from a source tree, timings, screenshots and
// the song following the picture. Linux and SDL only.
#pragma once

#include <optional>
#include <string>

namespace studio {

struct Options {
    int at = -1;                         // start here, paused; -1: play from 0
    std::string shaders;                 // the source tree
    std::optional<std::string> commands; // a command stream, "-" for standard input
};

// Runs the session until Esc, the window's close or the command "escape"; returns the exit code.
int runSession(const Options& options);

} // namespace studio
