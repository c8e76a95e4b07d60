// The key and command table, and the polling command reader.
#include "studio/input.h"

#include "driver/timeline.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

std::optional<Action> actionOfWord(const std::string& line, std::string& problem) {
    for (const Binding& b : kBindings)
        if (line == b.word) return b.action;
    if (line == "idle") return Action{Do::ReportIdle};
    if (line == "timings") return Action{Do::ReportTimings};
    if (line == "at" || line.rfind("at ", 0) == 0) {
        int t = 0;
        problem = driver::parseTimelineValue(line.substr(std::min<std::size_t>(3, line.size())), t);
        if (problem.empty()) return Action{Do::JumpTo, Command::PlayPause, t};
        problem = "at: " + problem;
        return std::nullopt;
    }
    problem = "no such command: " + driver::quotedText(line);
    return std::nullopt;
}

std::string CommandStream::open(const std::string& path) {
    bool plain = !path.empty();
    for (const unsigned char c : path)
        plain = plain && c >= 0x20 && c != 0x7f;
    const std::string cannot = "cannot read " + (plain ? path : driver::quotedText(path)) + ": ";
    if (path.empty()) return cannot + "the name is empty";
    fd_ = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return cannot + std::strerror(errno);
    struct stat st {};
    if (fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) return cannot + std::strerror(EISDIR);
    return "";
}

// Reads while no whole line is pending and bytes have arrived, at most kMostReadsATurn times:
// poll(2) says whether a read would wait, so the descriptor's flags, which it shares with every
// process on the same pipe or terminal, stay as they were. A line that outgrows
// kMostCommandBytes is dropped as it comes, its first bytes kept for the message.
void CommandStream::readArrived() {
    constexpr int kMostReadsATurn = 16;
    flowing_ = false;
    for (int reads = 0;
         reads < kMostReadsATurn && fd_ >= 0 && !ended_ && pending_.find('\n') == std::string::npos;
         ++reads) {
        // A line being discarded gets a millisecond for its writer to fill the pipe again, so
        // that it passes in a few turns rather than in one for each pipe's worth.
        pollfd watched{fd_, POLLIN, 0};
        if (poll(&watched, 1, discarding_ ? 1 : 0) != 1) return;
        char bytes[65536];
        const ssize_t got = read(fd_, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (got <= 0) {
            ended_ = true;
            return;
        }
        flowing_ = true;
        pending_.append(bytes, std::size_t(got));
        if (pending_.size() <= kMostCommandBytes || pending_.find('\n') != std::string::npos)
            continue;
        if (!discarding_) head_ = pending_.substr(0, kMostCommandBytes);
        discarding_ = true;
        pending_.clear();
    }
}

std::optional<CommandLine> CommandStream::nextLine() {
    readArrived();
    std::size_t end = pending_.find('\n');
    if (end == std::string::npos) {
        if (!ended_ || (pending_.empty() && !discarding_)) return std::nullopt;
        end = pending_.size(); // a last line without its line end
    }
    CommandLine line{pending_.substr(0, std::min(end, kMostCommandBytes)),
                     discarding_ || end > kMostCommandBytes};
    if (discarding_) line.text = head_;
    discarding_ = false;
    pending_.erase(0, std::min(end + 1, pending_.size()));
    if (!line.tooLong && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    return line;
}

} // namespace studio
