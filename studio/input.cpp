// The key and command table, and the non-blocking command reader.
#include "studio/input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace studio {
namespace {

struct Binding {
    SDL_Keycode key;
    bool shift;
    const char* word;
    Action action;
};

constexpr Action transport(Command command) {
    return {Do::Transport, command, 0};
}

const Binding kBindings[] = {
    {SDLK_SPACE, false, "space", transport(Command::PlayPause)},
    {SDLK_LEFT, false, "left", transport(Command::Back)},
    {SDLK_RIGHT, false, "right", transport(Command::Forward)},
    {SDLK_LEFT, true, "shift+left", transport(Command::BackFar)},
    {SDLK_RIGHT, true, "shift+right", transport(Command::ForwardFar)},
    {SDLK_PAGEUP, false, "pageup", transport(Command::PreviousScene)},
    {SDLK_PAGEDOWN, false, "pagedown", transport(Command::NextScene)},
    {SDLK_HOME, false, "home", transport(Command::Home)},
    {SDLK_COMMA, false, "comma", transport(Command::FrameBack)},
    {SDLK_PERIOD, false, "period", transport(Command::FrameForward)},
    {SDLK_l, false, "l", transport(Command::Loop)},
    {SDLK_h, false, "h", {Do::ToggleTimings}},
    {SDLK_s, false, "s", {Do::Screenshot}},
    {SDLK_f, false, "f", {Do::ToggleFullscreen}},
    {SDLK_ESCAPE, false, "escape", {Do::Quit}},
};

} // namespace

std::optional<Action> actionOfKey(const SDL_Keysym& key) {
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    for (const Binding& b : kBindings)
        if (b.key == key.sym && b.shift == shift) return b.action;
    // Shift changes nothing for keys that have no shifted meaning.
    for (const Binding& b : kBindings)
        if (b.key == key.sym && !b.shift) return b.action;
    return std::nullopt;
}

std::optional<Action> actionOfWord(const std::string& line) {
    for (const Binding& b : kBindings)
        if (line == b.word) return b.action;
    if (line == "idle") return Action{Do::ReportIdle};
    if (line == "timings") return Action{Do::ReportTimings};
    if (line.rfind("at ", 0) == 0) {
        char* end = nullptr;
        const long t = std::strtol(line.c_str() + 3, &end, 10);
        if (end != line.c_str() + 3 && *end == '\0' && t >= 0 && t <= kLastUnit)
            return Action{Do::JumpTo, Command::PlayPause, static_cast<int>(t)};
    }
    std::fprintf(stderr, "tarvaxen-studio: no such command: %s\n", line.c_str());
    return std::nullopt;
}

std::string CommandStream::open(const std::string& path) {
    if (path.empty()) return "";
    fd_ = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return "cannot read " + path + ": " + std::strerror(errno);
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return "";
}

std::optional<std::string> CommandStream::nextLine() {
    char bytes[4096];
    while (fd_ >= 0 && !ended_ && pending_.find('\n') == std::string::npos) {
        const ssize_t got = read(fd_, bytes, sizeof bytes);
        if (got > 0) pending_.append(bytes, std::size_t(got));
        if (got == 0) ended_ = true;
        if (got <= 0) break;
    }
    std::size_t end = pending_.find('\n');
    if (end == std::string::npos) {
        if (!ended_ || pending_.empty()) return std::nullopt;
        end = pending_.size(); // a last line without its line end
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, std::min(end + 1, pending_.size()));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace studio
