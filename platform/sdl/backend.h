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

// Opens the default output device for the song's format, 44,100 Hz 16-bit stereo, fed by `feed`
// in buffers of `frames` frames; SDL converts when the device runs another format, so the
// buffer's format is what plays. 0 when there is none (SDL_GetError says why).
inline SDL_AudioDeviceID openSongDevice(SDL_AudioCallback feed, void* user, Uint16 frames) {
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = frames;
    wanted.callback = feed;
    wanted.userdata = user;
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

// Starts noting Esc presses as events arrive, for escapePressed().
void watchEscape();

} // namespace platform::sdl
