// The session's loop, once per turn: events and commands, a look at the shader files, the play
// clock, one piece of drawing (a frame, or one step of the fluid's catch-up, so that the window
// shows its progress and keys stay live), then the picture and the overlay on the window.
//
// The fluid is the one state a frame carries over: its fields follow from its step count alone.
// A frame reached by a jump needs the steps the show has taken by its t (driver/fluid_cursor.h,
// the capture tool's rule); the fluid is brought there a step a turn, from where it stands when it
// is behind and from its start when it is ahead. A frame that follows another in a run takes the
// steps that came due since, as in the intro.
#include "studio/session.h"

#include "driver/fluid_cursor.h"
#include "driver/frame.h"
#include "driver/startup.h"
#include "driver/timeline.h"
#include "fluid/fields.h"
#include "fluid/fluid.h"
#include "platform/platform.h"
#include "platform/sdl/player.h"
#include "platform/sdl/window.h"
#include "studio/input.h"
#include "studio/overlay.h"
#include "studio/screenshot.h"
#include "studio/shaders.h"
#include "studio/timings.h"
#include "synth/synth.h"

#include <SDL.h>

#include <cstdio>

namespace studio {
namespace {

constexpr std::uint32_t kStatusMs = 4000;
constexpr std::size_t kMostLogLines = 16;
constexpr int kIdleWaitMs = 30;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

struct Session {
    explicit Session(const Options& options) : shaders(options.shaders) {}

    Transport transport;
    ShaderTree shaders;
    Timings timings;
    CommandStream commands;
    bool drawn = false;      // the picture holds the frame at transport.t
    bool continuing = false; // that frame follows the last one in a run: the steps due, no catch-up
    bool replaying = false;  // the last turn took a step of the fluid's catch-up
    bool fluidStale = false; // a shader changed: the fluid's fields no longer follow its steps
    bool clockPending = false; // playing: the clock and the sound start once the frame is drawn
    bool showTimings = false;
    bool shotPending = false;
    bool idlePending = false;
    bool timingsPending = false;
    bool dirty = true; // the window needs showing again
    std::uint32_t clockStartMs = 0;
    int clockStartT = 0;
    std::string status;
    std::uint32_t statusUntilMs = 0;
};

void say(Session& s, const std::string& text) {
    s.status = text;
    s.statusUntilMs = platform::milliseconds() + kStatusMs;
    s.dirty = true;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

bool inFluidWindow(int t) {
    const driver::GlobalWindow fluid = driver::globalWindow(driver::Scene::Fluid);
    return fluid.first <= t && t <= fluid.last;
}

// Takes the transport's new state: a new t is a jump (drawn anew, the fluid replayed), starting
// to play waits for that frame before the clock and the sound start, pausing silences at once.
void moveTo(Session& s, const Transport& next) {
    const bool jumped = next.t != s.transport.t;
    if (jumped) {
        s.drawn = false;
        s.continuing = false;
    }
    if (next.playing && (jumped || !s.transport.playing)) s.clockPending = true;
    // Silent until the new frame is drawn (a replay may come first), or for the pause.
    if (s.transport.playing && (jumped || !next.playing)) platform::sdl::stopPlaying();
    s.transport = next;
    s.dirty = true;
}

void act(Session& s, const Action& action, bool& quit) {
    switch (action.what) {
    case Do::Transport:
        moveTo(s, apply(s.transport, action.command));
        break;
    case Do::JumpTo: {
        Transport next = s.transport;
        next.t = action.t;
        moveTo(s, next);
        break;
    }
    case Do::ToggleTimings:
        s.showTimings = !s.showTimings;
        s.dirty = true;
        break;
    case Do::Screenshot:
        s.shotPending = true;
        break;
    case Do::ToggleFullscreen:
        platform::sdl::toggleFullscreen();
        s.dirty = true;
        break;
    case Do::Quit:
        quit = true;
        break;
    case Do::ReportIdle:
        s.idlePending = true;
        break;
    case Do::ReportTimings:
        s.timingsPending = true;
        break;
    }
}

void handleEvents(Session& s, bool& quit) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit = true;
        if (event.type == SDL_WINDOWEVENT) {
            platform::sdl::followDrawableSize();
            s.dirty = true;
        }
        if (event.type != SDL_KEYDOWN) continue;
        if (const std::optional<Action> action = actionOfKey(event.key.keysym);
            action && (!event.key.repeat || action->what == Do::Transport))
            act(s, *action, quit);
    }
}

bool idle(const Session& s) {
    return s.drawn && !s.replaying;
}

// One line of the command stream per turn, taken as a key is, also while a replay runs (so
// that escape ends one at once). A report (a screenshot, idle, timings) waits for the picture
// to be done, and the lines after it wait for the report: a script's reports come in its order,
// each of the picture its moves before it asked for.
void takeCommand(Session& s, bool& quit) {
    if (s.shotPending || s.idlePending || s.timingsPending) return;
    const std::optional<CommandLine> line = s.commands.nextLine();
    if (!line || line->text.empty()) return;
    std::string problem;
    if (line->tooLong)
        problem = "a command line longer than " + std::to_string(kMostCommandBytes) +
                  " bytes, refused: " + driver::quotedText(line->text);
    else if (const std::optional<Action> action = actionOfWord(line->text, problem)) {
        act(s, *action, quit);
        return;
    }
    std::fprintf(stderr, "tarvaxen-studio: %s\n", problem.c_str());
}

void lookAtShaders(Session& s) {
    const ShaderChanges changes = s.shaders.look();
    const bool fluidShown = inFluidWindow(s.transport.t);
    if (changes.letteringChanged) fluid::bakeObstacles(); // the obstacles are the lettering
    if (changes.letteringChanged || changes.fluidRebuilt) s.fluidStale = true;
    const bool redraw = (changes.scenesRebuilt && !fluidShown) || (s.fluidStale && fluidShown);
    if (redraw) {
        s.drawn = false;
        s.continuing = false;
    }
    if (changes.scenesRebuilt || changes.fluidRebuilt || changes.failed) s.dirty = true;
}

// Playing: where the clock says the show is. A new unit is a frame that follows in the run.
void followClock(Session& s) {
    if (!s.transport.playing || s.clockPending || !s.drawn) return;
    const int to = s.clockStartT + driver::timelineValue(platform::milliseconds(), s.clockStartMs);
    if (to == s.transport.t) return;
    bool restarted = false;
    const Transport next = advance(s.transport, to, restarted);
    if (restarted) {
        moveTo(s, next);
        s.clockPending = true;
        return;
    }
    if (!next.playing) platform::sdl::stopPlaying();
    s.drawn = next.t == s.transport.t;
    s.continuing = true;
    s.transport = next;
}

// One step of the fluid's catch-up when the fluid is not where the frame at t needs it; false
// when it is.
bool replayStep(Session& s) {
    const int t = s.transport.t;
    const bool runOn = s.continuing && !s.fluidStale;
    if (!inFluidWindow(t) || runOn) return false;
    if (s.fluidStale) {
        fluid::reset();
        s.fluidStale = false;
    }
    return driver::stepFluidToward(driver::fluidStepsDue(t));
}

void drawStep(Session& s) {
    if (s.drawn) return;
    s.replaying = replayStep(s);
    s.dirty = true;
    if (s.replaying) return;
    s.timings.beginFrame();
    driver::drawFrame(s.transport.t, s.timings.observer());
    s.timings.endFrame(s.transport.playing);
    s.drawn = true;
}

// Playing from a frame now drawn: the sound starts at its song frame, the clock right after.
void startClock(Session& s) {
    if (!s.transport.playing || !s.clockPending || !s.drawn) return;
    platform::sdl::playFrom(static_cast<std::uint32_t>(driver::songFrameAt(s.transport.t)));
    s.clockStartMs = platform::milliseconds();
    s.clockStartT = s.transport.t;
    s.clockPending = false;
}

const char* sceneName(driver::Scene scene) {
    constexpr const char* kNames[] = {"title", "subtitle",         "fluid",
                                      "chart", "first text block", "second text block",
                                      "cube",  "credits"};
    return kNames[int(scene)];
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::vector<std::string> timingLines(const Session& s) {
    const Transport& tr = s.transport;
    const driver::DrawnRows rows = driver::rowsAt(tr.t);
    std::string scene = "between scenes";
    if (rows.count > 0) {
        const driver::DrawnRow& shown = rows.rows[rows.count - 1];
        scene = std::string(sceneName(shown.scene)) + " at " + std::to_string(shown.localTime);
    }
    std::vector<std::string> lines = {
        "t " + std::to_string(tr.t) + " units, " + fixed(tr.t * 0.003, 3) + " s   " + scene +
            "   " + (tr.playing ? "playing" : "paused") + (tr.looping ? ", looping" : ""),
        "CPU frame " + fixed(s.timings.cpuMs(), 1) + " ms   " + fixed(s.timings.fps(), 1) +
            " frames per second"};
    if (!s.timings.gpuTimed()) {
        lines.push_back("GPU: the driver offers no timer queries");
        return lines;
    }
    constexpr const char* kGroups[] = {"fluid step", "fluid display", "scene pass", "captions"};
    std::string gpu = "GPU";
    for (std::size_t g = 0; g < s.timings.gpuMs().size(); ++g) {
        const double ms = s.timings.gpuMs()[g];
        gpu += std::string("   ") + kGroups[g] + " " + (ms < 0 ? "-" : fixed(ms, 2) + " ms");
    }
    lines.push_back(gpu);
    return lines;
}

std::vector<std::string> noticeLines(const Session& s) {
    std::vector<std::string> lines;
    if (s.replaying)
        lines.push_back("replaying the fluid up to t " + std::to_string(s.transport.t) + ": " +
                        std::to_string(driver::fluidStepsDone()) + " of " +
                        std::to_string(driver::fluidStepsDue(s.transport.t)) + " steps");
    const std::string failures = s.shaders.failures();
    if (!failures.empty())
        for (const std::string& line : splitLines(failures, kMostLogLines))
            lines.push_back(line);
    if (!s.status.empty()) lines.push_back(s.status);
    return lines;
}

void show(Session& s) {
    if (!s.dirty) return;
    s.dirty = false;
    platform::sdl::showPicture();
    if (s.showTimings) drawLines(timingLines(s), Corner::Top);
    drawLines(noticeLines(s), Corner::Bottom);
    platform::sdl::swapWindow();
}

void finishPending(Session& s) {
    if (!idle(s)) return;
    if (s.shotPending) {
        s.shotPending = false;
        const std::string name = screenshotName(s.transport.t);
        const std::string error = writeScreenshot(name);
        if (error.empty())
            say(s, "screenshot " + name);
        else {
            std::fprintf(stderr, "tarvaxen-studio: %s\n", error.c_str());
            say(s, error);
        }
    }
    if (s.timingsPending) {
        s.timingsPending = false;
        for (const std::string& line : timingLines(s))
            std::printf("%s\n", line.c_str());
    }
    if (s.idlePending) {
        s.idlePending = false;
        std::printf("idle t=%d\n", s.transport.t);
        std::fflush(stdout);
    }
}

// A status line goes when its time is up.
void expireStatus(Session& s) {
    if (s.status.empty() || platform::milliseconds() < s.statusUntilMs) return;
    s.status.clear();
    s.dirty = true;
}

// Paused with nothing to do: wait for an event (or a while, for the files and the commands).
// Playing with the frame of this unit drawn: a moment until the clock moves on. Commands still
// arriving are read on at once.
void waitWhenIdle(const Session& s) {
    if (!idle(s) || s.dirty || s.commands.flowing()) return;
    if (!s.transport.playing)
        SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
    else
        SDL_Delay(1);
}

} // namespace

int runSession(const Options& options) {
    CommandStream commands; // refused before a window opens
    if (options.commands)
        if (const std::string error = commands.open(*options.commands); !error.empty()) {
            std::fprintf(stderr, "tarvaxen-studio: %s\n", error.c_str());
            return 1;
        }
    platform::sdl::openResizableWindow("tarvaxen-studio", kWindowWidth, kWindowHeight);
    driver::startGraphics();
    static Session s(options);
    s.commands = commands;
    s.transport.t = options.at < 0 ? 0 : options.at;
    s.transport.playing = options.at < 0;
    s.clockPending = s.transport.playing;
    s.status = "rendering the song";
    s.statusUntilMs = platform::milliseconds() + kStatusMs;
    show(s);
    driver::makeSong();
    platform::sdl::openPlayer(synth::MusBuf, synth::kMusFrames);

    bool quit = false;
    while (!quit) {
        handleEvents(s, quit);
        takeCommand(s, quit);
        lookAtShaders(s);
        followClock(s);
        drawStep(s);
        show(s);
        startClock(s);
        finishPending(s);
        expireStatus(s);
        waitWhenIdle(s);
    }
    platform::sdl::stopPlaying();
    return 0;
}

} // namespace studio
