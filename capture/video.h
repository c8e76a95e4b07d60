// The --video mode's film. exportFilm is the whole export after the tool's checks: the benchmark
// calls it with the graphics already started and the song already rendered.
#pragma once

#include <string>

namespace capture {

// The private folders a film's song is written in start with this under TMPDIR; a run clears
// those of dead runs (host/output.h).
inline constexpr char kTempPrefix[] = "tarvaxen-capture-";

struct FilmRequest {
    std::string path;   // the film's final name
    std::string ffmpeg; // the encoder program
    int fps, t0, t1;
    std::string ffprobe = {}; // the film's checker; "" to look for it on PATH
};

// Writes the film of frames t0..t1 at fps with the song under it. The destination is claimed
// first (a partial file beside it, a private directory for the song), then `prepare` runs (the
// costly start-up, or nothing), then frames are rendered, read back and encoded side by side.
// When ffmpeg has finished, ffprobe must read the film as asked for (frames, sound, duration);
// then the partial file is renamed onto the path; on an error or SIGINT/SIGTERM nothing is
// left behind. Returns the exit code: 0, 1 on an error, 128 + the signal when interrupted.
int exportFilm(const FilmRequest& request, void (*prepare)());

} // namespace capture
