// What the studio is asked to do, from the keyboard or from a command stream (--commands, for
// scripted sessions and tests): one table gives each action its key and its command word.
// Commands are read a line at a time from a file or standard input, polled so that nothing
// waits for them and no flag of the shared descriptor changes; a line is at most
// kMostCommandBytes long, the rest of a longer one is discarded unread and the line refused.
#pragma once

#include "studio/transport.h"

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <string>

namespace studio {

inline constexpr std::size_t kMostCommandBytes = 4096;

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
// or none, with `problem` saying why in one line, the line quoted and shortened:
// "no such command: \"jump\"", "at: 28884 is after the end (28883)".
std::optional<Action> actionOfWord(const std::string& line, std::string& problem);

// One line of the command stream; `tooLong` when it had more than kMostCommandBytes bytes, of
// which `text` then holds the first.
struct CommandLine {
    std::string text;
    bool tooLong = false;
};

// Lines from a file or, for "-", standard input, taken without waiting.
class CommandStream {
  public:
    // Opens `path` (not a folder); "-" is standard input. Returns "" or why it cannot be read.
    std::string open(const std::string& path);
    // The next whole line, if one has arrived. Reads what has arrived, a bounded amount a call.
    std::optional<CommandLine> nextLine();
    // True when the last call read bytes or a whole line waits: more is at hand or on its way,
    // not worth a wait.
    bool flowing() const { return flowing_ || pending_.find('\n') != std::string::npos; }

  private:
    void readArrived();

    int fd_ = -1;
    bool ended_ = false;
    bool flowing_ = false;
    bool discarding_ = false; // the line being read is too long: its bytes go up to its end
    std::string pending_;
    std::string head_; // the first bytes of the line being discarded
};

} // namespace studio
