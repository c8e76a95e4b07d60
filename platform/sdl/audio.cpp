// Sound on SDL: the song buffer played once through the default output device, 44,100 Hz
// 16-bit stereo, from its first frame, its end faded (end_fade.h), then silence. The device's own
// thread reads the buffer; nothing else touches the play position. No device: the intro goes on
// silent.
//
// SDL's device thread runs from the moment the device opens and plays silence while it is
// paused, so it may hand the device a buffer of silence before the unpause takes effect; no
// SDL 2 call opens a device already playing. playOnce therefore returns only once the device
// has taken the song's first frame: the clock the caller starts next then starts with the song,
// however that race went. The buffer is small, so a device that queues the stray silence ahead
// of the song delays it by 23 ms at most.
#include "backend.h"
#include "platform/end_fade.h"
#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr Uint16 kDeviceFrames = 1024;
// A device that has not asked for sound by then is not waited for any longer.
constexpr Uint32 kStartWaitMs = 1000;

struct Playback {
    const std::int16_t* samples = nullptr;
    std::uint32_t frames = 0;
    std::uint32_t position = 0; // in frames; owned by the device thread once playing
    SDL_sem* started = nullptr; // posted when the device takes the first frame
};

Playback playback;

void feedDevice(void* user, Uint8* out, int outLength) {
    auto& play = *static_cast<Playback*>(user);
    const std::uint32_t wanted = std::uint32_t(outLength) / 4;
    const std::uint32_t left = play.frames - play.position;
    const std::uint32_t taken = wanted < left ? wanted : left;
    copyEndFaded(play.samples, play.position, taken, play.frames,
                 reinterpret_cast<std::int16_t*>(out));
    std::memset(out + 4 * taken, 0, std::size_t(outLength) - 4 * taken);
    if (play.position == 0 && taken > 0) SDL_SemPost(play.started);
    play.position += taken;
}

void noSound() {
    std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
}

} // namespace

void playOnce(const std::int16_t* samples, std::uint32_t frames) {
    playback = {samples, frames, 0, nullptr};
    sdl::keepDefaultSignals();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return noSound();
    std::atexit(SDL_Quit);
    playback.started = SDL_CreateSemaphore(0);
    if (!playback.started) return noSound();
    const SDL_AudioDeviceID device = sdl::openSongDevice(feedDevice, &playback, kDeviceFrames);
    if (device == 0) return noSound();
    SDL_PauseAudioDevice(device, 0);
    if (frames > 0 && SDL_SemWaitTimeout(playback.started, kStartWaitMs) != 0)
        std::fprintf(stderr, "the sound device did not start; the music may lag the picture\n");
}

} // namespace platform
