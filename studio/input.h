// What the studio is asked to do, from the keyboard or from a command stream (--commands, for
// scripted sessions and tests): one table gives each action its key and its command word.
// Commands are read without blocking, a line at a time, from a file or standard input.
#pragma once

#include "studio/transport.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace studio {

enum class Do {
    Transport, // `command`
    JumpTo,    // `t`, from the command stream only ("at T")
    ToggleTimings,
    Screenshot,
    ToggleFullscreen,
    Quit,
    ReportIdle,    // from the command stream only: says "idle t=<t>" once nothing is pending
    ReportTimings, // from the command stream only: prints the overlay's timings, when idle
};

struct Action {
    Do what;
    Command command = Command::PlayPause;
    int t = 0;
};

// The action of a key press, if it has one.
std::optional<Action> actionOfKey(const SDL_Keysym& key);

// The action of a command line ("space", "shift+right", "s", "at 2950", "idle", "timings", ...),
// or none
// when the line names no action (said on stderr).
std::optional<Action> actionOfWord(const std::string& line);

// Lines from a file or, for "-", standard input, taken without waiting.
class CommandStream {
  public:
    // Opens `path`; "" opens nothing. Returns "" or why it cannot be read.
    std::string open(const std::string& path);
    // The next whole line, if one has arrived.
    std::optional<std::string> nextLine();

  private:
    int fd_ = -1;
    bool ended_ = false;
    std::string pending_;
};

} // namespace studio
