// Clock and input on SDL: the millisecond counter, the once-a-frame look at pending events,
// and Esc as "down now or pressed since the last query". Main thread only.
#include "platform/platform.h"

#include <SDL.h>

namespace platform {
namespace {

bool escapeSeen = false;

// Runs as each event enters the queue, so a press and release between two frames is not lost.
int noteEscape(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN && event->key.keysym.scancode == SDL_SCANCODE_ESCAPE)
        escapeSeen = true;
    return 1;
}

void pumpEvents() {
    static bool watching = false;
    if (!watching) SDL_AddEventWatch(noteEscape, nullptr);
    watching = true;
    SDL_PumpEvents();
}

} // namespace

std::uint32_t milliseconds() {
    return SDL_GetTicks();
}

void peekEvents() {
    pumpEvents();
    // The intro reads no event; dropping them keeps the queue from filling up.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool escapePressed() {
    pumpEvents();
    const bool down = SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0;
    const bool pressed = escapeSeen;
    escapeSeen = false;
    return down || pressed;
}

} // namespace platform
