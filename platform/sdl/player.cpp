// The seekable player: the device thread copies from the play position while playing and writes
// zeros otherwise; position and state change under the device's lock, and the first buffer of
// each start posts a semaphore that playFrom waits on.
#include "platform/sdl/player.h"

#include "backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr Uint16 kDeviceFrames = 1024;
constexpr Uint32 kStartWaitMs = 1000;
constexpr std::uint32_t kFrameBytes = 4;

struct Player {
    SDL_AudioDeviceID device = 0;
    const Uint8* bytes = nullptr;
    std::uint32_t length = 0;
    std::uint32_t position = 0; // bytes; read and written by the device thread under the lock
    bool playing = false;
    bool announce = false; // the next buffer is the first of a start: post `started`
    SDL_sem* started = nullptr;
};

Player player;

void feedDevice(void* user, Uint8* out, int outLength) {
    Player& p = *static_cast<Player*>(user);
    const std::uint32_t wanted = std::uint32_t(outLength);
    const std::uint32_t left = p.playing ? p.length - p.position : 0;
    const std::uint32_t taken = wanted < left ? wanted : left;
    std::memcpy(out, p.bytes + p.position, taken);
    std::memset(out + taken, 0, wanted - taken);
    p.position += taken;
    if (p.announce) SDL_SemPost(p.started);
    p.announce = false;
}

} // namespace

bool openPlayer(const std::int16_t* samples, std::uint32_t frames) {
    player.bytes = reinterpret_cast<const Uint8*>(samples);
    player.length = frames * kFrameBytes;
    keepDefaultSignals();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !(player.started = SDL_CreateSemaphore(0))) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return false;
    }
    std::atexit(SDL_Quit);
    player.device = openSongDevice(feedDevice, &player, kDeviceFrames);
    if (player.device == 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(player.device, 0);
    return true;
}

void playFrom(std::uint32_t frame) {
    if (player.device == 0) return;
    SDL_LockAudioDevice(player.device);
    while (SDL_SemTryWait(player.started) == 0) {
    }
    player.position = frame * kFrameBytes < player.length ? frame * kFrameBytes : player.length;
    player.playing = true;
    player.announce = true;
    SDL_UnlockAudioDevice(player.device);
    if (SDL_SemWaitTimeout(player.started, kStartWaitMs) != 0)
        std::fprintf(stderr, "the sound device did not start; the sound may lag the picture\n");
}

void stopPlaying() {
    if (player.device == 0) return;
    SDL_LockAudioDevice(player.device);
    player.playing = false;
    player.announce = false;
    SDL_UnlockAudioDevice(player.device);
}

} // namespace platform::sdl
