// The capture tool's modes: each renders part of the intro to files without a screen and
// returns the process exit code (0 on success). Each claims its output before any rendering
// (output.h). A mode that fails writes one clear line to stderr and returns 1; one that an
// InterruptScope saw interrupted stops at the next frame and returns 128 + the signal; neither
// leaves a partial file under a final name.
#pragma once

#include <string>

namespace capture {

// The whole song as a 16-bit stereo 44,100 Hz WAV file.
int writeSongWav(const std::string& path);

// Every rendered note of every instrument as mono float WAV files under dir/left and dir/right;
// dir must be missing or empty: it holds every note of one run, or nothing.
int writeRenderedNotes(const std::string& dir);

// The frame the intro shows at timeline value t as a 1920x1080 RGB PNG, the fluid as the show
// has it at t.
int writeFrame(int t, const std::string& path);

// Frames at a fixed rate from t0 to t1 as a numbered PNG sequence in dir, which must be missing
// or empty: it holds the whole sequence of one run, or nothing.
int writeFrames(const std::string& dir, int fps, int t0, int t1);

// A film of frames t0..t1 at fps with the song under it, through the ffmpeg program, in the
// container the file name's ending asks for (encoder.h), checked with ffprobe before it takes
// the name. Needs both on PATH.
int writeVideo(const std::string& path, int fps, int t0, int t1);

// Small stills at t0, t0 + every, ... up to t1 in a labelled grid, as one PNG; a still inside the
// fluid window shows the fluid as the show has it at its t.
int writeContactSheet(const std::string& path, int every, int t0, int t1);

// The obstacle field as the fluid init bakes it (the lettering) as a 1920x1080 RGB PNG.
int writeLettering(const std::string& path);

} // namespace capture
