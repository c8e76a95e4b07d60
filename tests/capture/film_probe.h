// What the tests ask of a finished film, through the ffmpeg programs: stream properties as
// ffprobe reports them, the first frame decoded to RGB, top row first, and the sound decoded by
// ffmpeg's own decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace filmprobe {

// True when both ffmpeg and ffprobe are on PATH.
bool toolsPresent();

// ffprobe's "key=value" lines for the entries of one stream ("v:0", "a:0"; its frames counted,
// so nb_read_frames is there to ask for) or, with an empty stream, of the container.
std::string probe(const std::string& path, const std::string& stream, const std::string& entries);

// The first frame as 1920x1080 RGB, top row first; empty when it cannot be decoded.
std::vector<std::uint8_t> firstFrame(const std::string& path);

// The first sound stream decoded to interleaved stereo floats at 44,100 Hz, up to `limit` frames;
// empty when it cannot be decoded. The decoder may add silence after the stream's length.
std::vector<float> sound(const std::string& path, std::size_t limit);

} // namespace filmprobe
