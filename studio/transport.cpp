// Transport arithmetic. Scene windows are taken from the timeline's own table, so the keys follow
// it when it changes.
#include "studio/transport.h"

#include <algorithm>

namespace studio {
namespace {

// The scene starts that PreviousScene and NextScene stop at; each start is read from the
// timeline's windows on every call.
constexpr driver::Scene kScenes[] = {
    driver::Scene::Title, driver::Scene::Subtitle,       driver::Scene::Fluid,
    driver::Scene::Chart, driver::Scene::FirstTextBlock, driver::Scene::SecondTextBlock,
    driver::Scene::Cube,  driver::Scene::Credits,
};

int clampTime(int t) {
    return std::clamp(t, 0, kLastUnit);
}

int fluidStart() {
    return driver::globalWindow(driver::Scene::Fluid).first;
}

// Rounds the quotient toward negative infinity, where C++ division truncates toward zero:
// floorDiv(-7, 2) is -3 - 1 = -4.
long floorDiv(long a, long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Grid frame k: the fluid window's start plus floor(k * 1000 / (3 * fps)) units.
int gridTime(long k) {
    // With kStepFps 60 the divisor is 180: k = 1 gives fluidStart() + 5, and k = -1 gives
    // fluidStart() - 6.
    return fluidStart() + static_cast<int>(floorDiv(k * 1000, 3L * kStepFps));
}

// Toggles looping: on, over the window of the scene shown at t, if one is.
Transport toggleLoop(Transport transport) {
    if (transport.looping) {
        transport.looping = false;
        return transport;
    }
    const driver::DrawnRows drawn = driver::rowsAt(transport.t);
    if (drawn.count == 0) return transport;
    transport.loop = driver::globalWindow(drawn.rows[drawn.count - 1].scene);
    transport.looping = true;
    return transport;
}

} // namespace

int previousSceneStart(int t) {
    int start = 0;
    for (const driver::Scene scene : kScenes)
        if (const int first = driver::globalWindow(scene).first; first < t)
            start = std::max(start, first);
    return start;
}

int nextSceneStart(int t) {
    int start = t;
    for (const driver::Scene scene : kScenes)
        if (const int first = driver::globalWindow(scene).first; first > t)
            start = start == t ? first : std::min(start, first);
    return start;
}

int frameAfter(int t) {
    // The estimate lands at or just below t's grid index; starting one lower makes the loop find
    // the first grid time strictly after t. For t = fluidStart() + 5, k walks -1, 0, 1 and returns
    // fluidStart() + 11.
    long k = floorDiv(static_cast<long>(t - fluidStart()) * 3 * kStepFps, 1000) - 1;
    while (gridTime(k) <= t)
        ++k;
    return gridTime(k);
}

int frameBefore(int t) {
    long k = floorDiv(static_cast<long>(t - fluidStart()) * 3 * kStepFps, 1000) + 1;
    while (gridTime(k) >= t)
        --k;
    return gridTime(k);
}

Transport apply(Transport transport, Command command) {
    int& t = transport.t;
    switch (command) {
    case Command::PlayPause:
        // At the end of the show PlayPause can only pause.
        transport.playing = !transport.playing && t < kLastUnit;
        break;
    case Command::Back:
        t = clampTime(t - kSecondUnits);
        break;
    case Command::Forward:
        t = clampTime(t + kSecondUnits);
        break;
    case Command::BackFar:
        t = clampTime(t - kFarUnits);
        break;
    case Command::ForwardFar:
        t = clampTime(t + kFarUnits);
        break;
    case Command::PreviousScene:
        t = previousSceneStart(t);
        break;
    case Command::NextScene:
        t = nextSceneStart(t);
        break;
    case Command::Home:
        t = 0;
        break;
    case Command::FrameBack:
        if (!transport.playing) t = clampTime(frameBefore(t));
        break;
    case Command::FrameForward:
        if (!transport.playing) t = clampTime(frameAfter(t));
        break;
    case Command::Loop:
        return toggleLoop(transport);
    }
    return transport;
}

Transport advance(Transport transport, int to, bool& restarted) {
    restarted = false;
    const bool leavesLoop =
        transport.looping && transport.t <= transport.loop.last && to > transport.loop.last;
    if (leavesLoop) {
        transport.t = transport.loop.first;
        restarted = true;
        return transport;
    }
    transport.t = clampTime(to);
    // Reaching the end stops play.
    if (transport.t >= kLastUnit) transport.playing = false;
    return transport;
}

} // namespace studio
