// Sound on SDL: the song buffer played once through the default output device, 44,100 Hz
// 16-bit stereo, from its first frame, then silence. The device's own thread reads the
// buffer; nothing else touches the play position. No device: the intro goes on silent.
#include "backend.h"
#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

struct Playback {
    const Uint8* bytes = nullptr;
    std::uint32_t length = 0;
    std::uint32_t position = 0; // owned by the device thread once playing
};

Playback playback;

void feedDevice(void* user, Uint8* out, int outLength) {
    auto& play = *static_cast<Playback*>(user);
    const std::uint32_t wanted = std::uint32_t(outLength);
    const std::uint32_t left = play.length - play.position;
    const std::uint32_t taken = wanted < left ? wanted : left;
    std::memcpy(out, play.bytes + play.position, taken);
    std::memset(out + taken, 0, wanted - taken);
    play.position += taken;
}

} // namespace

void playOnce(const std::int16_t* samples, std::uint32_t frames) {
    playback = {reinterpret_cast<const Uint8*>(samples), frames * 4u, 0};
    sdl::keepDefaultSignals();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return;
    }
    std::atexit(SDL_Quit);
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 4096;
    wanted.callback = feedDevice;
    wanted.userdata = &playback;
    // SDL converts when the device runs another format, so the buffer's format is what plays.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}

} // namespace platform
