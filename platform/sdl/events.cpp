// Clock and input on SDL: the millisecond counter, the once-a-frame look at pending events,
// and Esc as "down now or pressed since the last query". Main thread only.
#include "backend.h"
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

} // namespace

void sdl::watchEscape() {
    SDL_AddEventWatch(noteEscape, nullptr);
}

std::uint32_t milliseconds() {
    return SDL_GetTicks();
}

void peekEvents() {
    SDL_PumpEvents();
    // The intro reads no event; dropping them keeps the queue from filling up.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool escapePressed() {
    SDL_PumpEvents();
    const bool down = SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0;
    const bool pressed = escapeSeen;
    escapeSeen = false;
    return down || pressed;
}

} // namespace platform
