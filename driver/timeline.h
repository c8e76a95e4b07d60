// The timeline: eight scene windows walked in a fixed order every frame, each tested with the
// timeline value left after the steps of the rows before it. Pure data and arithmetic: which
// rows a timeline value draws, with their scene-local times, and when the intro is over.
#pragma once

#include <cstdint>
#include <string>

namespace driver {

inline constexpr int kTimelineEndUnits = 28883; // the sum of the rows' steps
inline constexpr int kTimelineUnitMs = 3;

// The song frame (44,100 a second) at timeline value t >= 0: 132.3 frames per 3 ms unit, rounded
// to the nearest frame, halves up. Where a still's or a film's sound starts.
constexpr long songFrameAt(int t) {
    return (static_cast<long>(t) * 1323 + 5) / 10;
}

// The song frames the show plays: up to the picture's end (3,821,221). The players fade the last
// of them to silence (end_fade.h).
inline constexpr std::uint32_t kShowFrames =
    static_cast<std::uint32_t>(songFrameAt(kTimelineEndUnits));

enum class Scene { Title, Subtitle, Fluid, Chart, FirstTextBlock, SecondTextBlock, Cube, Credits };

// A row is drawn while first <= T <= last for its scene-local time T; then T drops by step.
struct SceneWindow {
    Scene scene;
    int first, last;
    int step;
};

inline constexpr int kSceneWindowCount = 8;
extern const SceneWindow kSceneWindows[kSceneWindowCount];

struct DrawnRow {
    Scene scene;
    int localTime;
};

// The rows a frame at timeline value t draws, in drawing order; no allocation.
struct DrawnRows {
    int count = 0;
    DrawnRow rows[kSceneWindowCount];
};

DrawnRows rowsAt(int t);

// A scene's window in global timeline values, bounds inclusive.
struct GlobalWindow {
    int first, last;
};
GlobalWindow globalWindow(Scene scene);

// The timeline value of a frame: elapsed milliseconds, wrapping modulo 2^32, in 3 ms units.
int timelineValue(std::uint32_t nowMs, std::uint32_t clockStartMs);

// A timeline value as every program reads one (a still's, a film's, a jump's): decimal digits
// only, 0 to kTimelineEndUnits. Sets t and returns "", or returns why not, the text quoted:
// "\"abc\" is not a whole decimal number", "28884 is after the end (28883)".
std::string parseTimelineValue(const std::string& text, int& t);

// parseTimelineValue for a command line's option check, which keeps values as text: on success
// `text` becomes the plain number it reads as ("007" becomes "7"), so that no other reading of
// the text (as octal, say) can follow.
std::string checkTimelineText(std::string& text);

// `text` as the reasons above quote it, for a message: in double quotes, its first 64 bytes with
// each byte outside printable ASCII, and " and \, written \xHH, and "..." after the quote when
// the text is longer.
std::string quotedText(const std::string& text);

// True once the frame at t is the last: the value left after every row's step is not negative.
bool timelineOver(int t);

} // namespace driver
