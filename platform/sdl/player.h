// A song player that can start anywhere and stop, for the programs that run on SDL alone (the
// studio): the intro's playOnce plays from the first frame once; this one plays interleaved
// 16-bit stereo 44,100 Hz frames from any frame, as often as asked. The device stays open and
// plays silence while stopped. Not part of the seam. Main thread only; the device's own thread
// reads the buffer, which must outlive the process.
#pragma once

#include <cstdint>

namespace platform::sdl {

// Opens the default output device for `frames` frames at `samples`. False (said on stderr) when
// there is no device: the program goes on silent, and playFrom and stopPlaying do nothing.
bool openPlayer(const std::int16_t* samples, std::uint32_t frames);

// Plays from `frame` on, and returns once the device has taken that frame (or after a second),
// so that a clock started next runs with the sound, as in the intro.
void playFrom(std::uint32_t frame);

// Silence from the device's next buffer on.
void stopPlaying();

} // namespace platform::sdl
