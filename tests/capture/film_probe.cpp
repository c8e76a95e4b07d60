// The probe runs the programs through popen: test code, with paths the tests made themselves.
#include "film_probe.h"

#include "capture/encoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace filmprobe {

namespace {

// Runs the command through the shell and returns its stdout, or nothing when popen fails; the
// limit is checked before each read, so the text can pass it by less than one buffer.
std::string output(const std::string& command, std::size_t limit) {
    std::string text;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[65536];
    for (std::size_t n;
         text.size() < limit && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    pclose(pipe);
    return text;
}

} // namespace

bool toolsPresent() {
    return !capture::findProgram("ffmpeg").empty() && !capture::findProgram("ffprobe").empty();
}

std::string probe(const std::string& path, const std::string& stream, const std::string& entries) {
    // Counting decodes the stream: cheap for the tests' short films, and it counts real frames.
    const std::string select = stream.empty() ? "" : " -count_frames -select_streams " + stream;
    const std::string kind = stream.empty() ? "format" : "stream";
    return output("ffprobe -v error" + select + " -show_entries " + kind + "=" + entries +
                      " -of default=noprint_wrappers=1 '" + path + "'",
                  1 << 16);
}

std::vector<std::uint8_t> firstFrame(const std::string& path) {
    // One frame of 3-byte pixels: 1920 * 1080 * 3 = 6,220,800 bytes.
    constexpr std::size_t kBytes = 1920 * 1080 * 3;
    const std::string raw = output("ffmpeg -v error -nostdin -i '" + path +
                                       "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -",
                                   kBytes);
    // Anything but exactly one whole frame, short or long, counts as undecodable.
    if (raw.size() != kBytes) return {};
    return {raw.begin(), raw.end()};
}

std::vector<float> sound(const std::string& path, std::size_t limit) {
    const std::string raw = output("ffmpeg -v error -nostdin -i '" + path +
                                       "' -map a:0 -ac 2 -ar 44100 -f f32le -c:a pcm_f32le -",
                                   limit * 2 * sizeof(float));
    // Each stereo frame is two floats: a limit of 100 keeps at most 200 floats (800 bytes), and a
    // trailing partial float is dropped.
    std::vector<float> samples(std::min(raw.size() / sizeof(float), 2 * limit));
    // The f32le bytes become floats as they lie, which needs a little-endian host.
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    return samples;
}

} // namespace filmprobe
