// A small RIFF WAVE writer: 16-bit PCM or 32-bit IEEE float samples, interleaved, little-endian
// whatever the host. The file is written as an OutputFile: under a fresh name beside the target,
// renamed over it only by commit(), so a failed or abandoned write leaves nothing.
// Not thread-safe per object; allocates only a small encoding buffer.
#pragma once

#include "host/output.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace capture {

enum class WavSamples { Pcm16, Float32 };

struct WavFormat {
    WavSamples samples;
    int channels;
    int sampleRate;
};

class WavFile {
  public:
    WavFile() = default;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Claims the file and writes the header of a file of `frames` frames.
    bool open(const std::string& path, WavFormat format, std::size_t frames);
    // Appends interleaved samples of the open format.
    bool write(const std::int16_t* samples, std::size_t count);
    bool write(const float* samples, std::size_t count);
    // Checks that every announced sample was written, closes and renames onto the target.
    bool commit();

    // After a failure: one line naming the file and the cause.
    const std::string& error() const { return error_; }

  private:
    bool fail(const std::string& what);
    bool writeBytes(const unsigned char* bytes, std::size_t count);
    template <typename Sample> bool writeSamples(const Sample* samples, std::size_t count);

    host::OutputFile out_;
    std::string path_, error_;
    WavFormat format_{};
    std::size_t samplesLeft_ = 0;
};

} // namespace capture
