// The WAV writer; see wav.h. Layout: "RIFF" size "WAVE", a 16-byte "fmt " chunk for PCM or an
// 18-byte one plus a "fact" chunk for float (as the format requires for non-PCM data), then
// "data". Sizes are 32-bit, so a file stays below 4 GiB.
#include "capture/wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace capture {
namespace {

// The WAVE format tags written into the "fmt " chunk: 1 for integer PCM, 3 for IEEE float.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;

// The header is built byte by byte, low byte first, so the file's layout does not depend on the
// host's byte order.
struct Bytes {
    std::vector<unsigned char> data;
    void tag(const char* fourcc) { data.insert(data.end(), fourcc, fourcc + 4); }
    void u16(std::uint16_t v) { data.insert(data.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
};

std::size_t bytesPerSample(WavSamples samples) {
    return samples == WavSamples::Pcm16 ? 2 : 4;
}

// The RIFF size counts everything after its own 8 bytes. For PCM that is "WAVE" (4), the fmt chunk
// (8 + 16) and the data chunk's header (8), 36 in all. Float adds a 2-byte extension size and a
// 12-byte "fact" chunk, making 50. Stereo 16-bit at 44100 gives blockAlign 4 and 176400 bytes a
// second.
Bytes header(WavFormat format, std::uint32_t frames, std::uint32_t dataBytes) {
    const bool pcm = format.samples == WavSamples::Pcm16;
    const auto sampleBytes = static_cast<std::uint16_t>(bytesPerSample(format.samples));
    const auto blockAlign = static_cast<std::uint16_t>(sampleBytes * format.channels);
    Bytes b;
    b.tag("RIFF");
    b.u32((pcm ? 36 : 50) + dataBytes);
    b.tag("WAVE");
    b.tag("fmt ");
    b.u32(pcm ? 16 : 18);
    b.u16(pcm ? kFormatPcm : kFormatFloat);
    b.u16(static_cast<std::uint16_t>(format.channels));
    b.u32(static_cast<std::uint32_t>(format.sampleRate));
    b.u32(static_cast<std::uint32_t>(format.sampleRate) * blockAlign);
    b.u16(blockAlign);
    b.u16(static_cast<std::uint16_t>(8 * sampleBytes));
    if (!pcm) {
        b.u16(0); // no extension
        b.tag("fact");
        b.u32(4);
        b.u32(frames);
    }
    b.tag("data");
    b.u32(dataBytes);
    return b;
}

// Only the low `bytes` bytes of `bits` are written, so a 16-bit sample takes 2 bytes of the
// buffer.
void putLittleEndian(std::uint32_t bits, std::size_t bytes, unsigned char* out) {
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The cast through uint16_t keeps a negative sample to its 16-bit pattern: -1 becomes 0xFFFF.
std::uint32_t sampleBits(std::int16_t s) {
    return static_cast<std::uint16_t>(s);
}

// memcpy takes the float's bit pattern without breaking aliasing rules.
std::uint32_t sampleBits(float s) {
    std::uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    return bits;
}

} // namespace

// Returns false so that callers can write `return fail(...)`. Discarding the output means a failed
// write leaves no file.
bool WavFile::fail(const std::string& what) {
    error_ = "cannot write " + path_ + ": " + what;
    out_.discard();
    return false;
}

bool WavFile::open(const std::string& path, WavFormat format, std::size_t frames) {
    path_ = path;
    format_ = format;
    const std::size_t frameBytes = bytesPerSample(format.samples) * format.channels;
    // channels is tested first so that frameBytes is never 0 in the division. The 64 bytes leave
    // room for the largest header (58). Stereo 16-bit therefore allows at most 1073741807 frames.
    if (format.channels < 1 ||
        frames > (std::numeric_limits<std::uint32_t>::max() - 64) / frameBytes)
        return fail("too large for a WAV file");
    // The claim's own message is kept, without the "cannot write" prefix that fail adds.
    if (const std::string problem = out_.claimFile(path); !problem.empty()) {
        error_ = problem;
        return false;
    }
    // Counted in samples, not frames: 1000 stereo frames announce 2000 samples.
    samplesLeft_ = frames * format.channels;
    const Bytes h = header(format, static_cast<std::uint32_t>(frames),
                           static_cast<std::uint32_t>(frames * frameBytes));
    return writeBytes(h.data.data(), h.data.size());
}

bool WavFile::writeBytes(const unsigned char* bytes, std::size_t count) {
    if (std::fwrite(bytes, 1, count, out_.stream()) != count) return fail(std::strerror(errno));
    return true;
}

// The count is checked before any byte is written, so an oversized call writes nothing. Samples
// are encoded through a 16 KiB buffer, 8192 int16 or 4096 floats per fwrite.
template <typename Sample> bool WavFile::writeSamples(const Sample* samples, std::size_t count) {
    if (!out_.stream()) return false;
    if (count > samplesLeft_) return fail("more samples than announced");
    samplesLeft_ -= count;
    unsigned char chunk[16384];
    const std::size_t size = sizeof(Sample), perChunk = sizeof chunk / size;
    for (std::size_t done = 0; done < count; done += perChunk) {
        const std::size_t n = count - done < perChunk ? count - done : perChunk;
        for (std::size_t i = 0; i < n; ++i)
            putLittleEndian(sampleBits(samples[done + i]), size, chunk + i * size);
        if (!writeBytes(chunk, n * size)) return false;
    }
    return true;
}

bool WavFile::write(const std::int16_t* samples, std::size_t count) {
    if (format_.samples != WavSamples::Pcm16) return fail("16-bit samples for a float file");
    return writeSamples(samples, count);
}

bool WavFile::write(const float* samples, std::size_t count) {
    if (format_.samples != WavSamples::Float32) return fail("float samples for a 16-bit file");
    return writeSamples(samples, count);
}

// A short file fails here, so no header is kept that announces more data than was written.
bool WavFile::commit() {
    if (!out_.stream()) return false;
    if (samplesLeft_ != 0) return fail("fewer samples than announced");
    if (const std::string problem = out_.commit(); !problem.empty()) {
        error_ = problem;
        return false;
    }
    return true;
}

} // namespace capture
