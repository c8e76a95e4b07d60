// The end of a played song: a player that plays `frames` frames of a song fades the last
// kEndFadeFrames of them linearly to silence, so the sound stops without a click where the show
// ends. Plain integer arithmetic, the same in every player (SDL, Win32, the film's song); the
// song buffer itself is never changed. No system header; allocates nothing.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kEndFadeFrames = 11025; // 250 ms at 44,100 Hz

// Sample s of frame `frame` in a play of `frames` frames: s times min(frames - frame,
// kEndFadeFrames) / kEndFadeFrames, rounded towards zero; 0 from `frames` on.
constexpr std::int16_t endFaded(std::int16_t s, std::uint32_t frame, std::uint32_t frames) {
    if (frame >= frames) return 0;
    const std::uint32_t left = frames - frame;
    if (left >= kEndFadeFrames) return s;
    return static_cast<std::int16_t>(std::int32_t{s} * static_cast<std::int32_t>(left) /
                                     static_cast<std::int32_t>(kEndFadeFrames));
}

// Copies frames [first, first + count) of the interleaved stereo `song` to out, each sample as
// endFaded gives it for a play of `frames` frames.
inline void copyEndFaded(const std::int16_t* song, std::uint32_t first, std::uint32_t count,
                         std::uint32_t frames, std::int16_t* out) {
    for (std::uint32_t i = 0; i < count; ++i) {
        out[2 * i] = endFaded(song[2 * (first + i)], first + i, frames);
        out[2 * i + 1] = endFaded(song[2 * (first + i) + 1], first + i, frames);
    }
}

} // namespace platform
