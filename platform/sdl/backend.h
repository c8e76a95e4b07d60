// What the SDL backend's files share: the window, its GL context and the framebuffer that
// stands for a 1920x1080 window. Filled once by openScreen()/openOffscreen(); main thread only.
#pragma once

#include <SDL.h>

namespace platform::sdl {

struct Screen {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int drawableWidth = 0; // the size of the window's own framebuffer 0
    int drawableHeight = 0;
    unsigned framebuffer = 0; // 0, or the 1920x1080 stand-in when the drawable differs
};

extern Screen screen;

// Scales the stand-in onto the window, keeping its shape, black bars around it.
void blitStandInToWindow();

// Leaves SIGINT and SIGTERM ending the process, as for any program; SDL would otherwise
// turn them into quit events, which the intro never reads.
inline void keepDefaultSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// Starts noting Esc presses as events arrive, for escapePressed().
void watchEscape();

} // namespace platform::sdl
