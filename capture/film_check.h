// The check of a finished film before it takes its final name: an encoder can exit 0 and still
// leave a broken or empty file (a full disk while it writes its index, a faulty build). The film
// is read back by the ffprobe program, started from an argument vector like the encoder.
#pragma once

#include <string>

namespace capture {

// Reads the film at `path` with the ffprobe program: it must hold a video stream of exactly
// `frames` frames, a sound stream, and last frames/fps seconds, picture and sound, within the
// rounding of container timestamps and an audio frame's padding (kFilmLengthSlack).
// Returns "" or what is wrong, in a few words.
inline constexpr double kFilmLengthSlack = 0.03; // seconds; an AAC frame is 23 ms

std::string checkFilm(const std::string& ffprobe, const std::string& path, long frames, int fps);

} // namespace capture
