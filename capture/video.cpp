// The film: the song written once to a private WAV, ffmpeg started on a pipe, then each frame
// drawn, read back asynchronously and handed to the encoder's writer while the next one draws.
// The film is an OutputFile: ffmpeg writes it under the partial name, and it is renamed when
// ffmpeg has finished it, so the final name only ever holds a whole film.
#include "capture/video.h"

#include "capture/capture.h"
#include "capture/encoder.h"
#include "capture/interrupt.h"
#include "capture/output.h"
#include "capture/progress.h"
#include "capture/readback.h"
#include "capture/sequence.h"
#include "capture/wav.h"
#include "driver/frame.h"
#include "driver/timeline.h"
#include "platform/end_fade.h"
#include "synth/synth.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace capture {

namespace {

namespace fs = std::filesystem;

// The partial film beside the destination and the private directory of the song WAV; both go
// when the object does, unless the film has been committed.
class FilmFiles {
  public:
    FilmFiles() = default;
    FilmFiles(const FilmFiles&) = delete;
    FilmFiles& operator=(const FilmFiles&) = delete;
    ~FilmFiles() {
        std::error_code ignored;
        if (!songDir_.empty()) fs::remove_all(songDir_, ignored);
    }

    std::string create(const std::string& path) {
        if (const std::string problem = film_.claimFile(path); !problem.empty()) return problem;
        std::string dir = (fs::temp_directory_path() / "tarvaxen-capture-XXXXXX").string();
        if (!mkdtemp(dir.data()))
            return "cannot make a private directory: " + std::string(std::strerror(errno));
        songDir_ = dir;
        return "";
    }

    std::string commit() { return film_.commit(); }

    const std::string& partial() const { return film_.partial(); }
    std::string songWav() const { return songDir_ + "/song.wav"; }

  private:
    OutputFile film_;
    std::string songDir_;
};

// The song from its first frame up to the end of the film's stretch: ffmpeg cuts the start. The
// show's last frames fade to silence as the intro's player fades them (end_fade.h).
std::string writeSongUpTo(const std::string& path, long endFrame) {
    WavFile wav;
    const auto frames = static_cast<std::uint32_t>(endFrame);
    const std::uint32_t fadeFrom = std::min(frames, driver::kShowFrames - platform::kEndFadeFrames);
    std::vector<std::int16_t> faded(2 * std::size_t{frames - fadeFrom});
    platform::copyEndFaded(synth::MusBuf, fadeFrom, frames - fadeFrom, driver::kShowFrames,
                           faded.data());
    if (!wav.open(path, {WavSamples::Pcm16, 2, static_cast<int>(kSongRate)}, frames) ||
        !wav.write(synth::MusBuf, 2 * std::size_t{fadeFrom}) ||
        !wav.write(faded.data(), faded.size()) || !wav.commit())
        return wav.error();
    return "";
}

// Draws and hands over every frame; a frame is read back while the next one draws. Returns ""
// when all were written, otherwise the encoder has been stopped and the reason is returned.
std::string feedFrames(Encoder& encoder, const FilmRequest& request, long frames,
                       Progress& progress) {
    const volatile std::sig_atomic_t& stop = interruptSignal();
    FrameReadback readback; // outlives every frame the writer holds: each path ends the encoder
    for (long k = 0; k < frames && stop == 0; ++k) {
        driver::drawFrame(frameTime(k, request.fps, request.t0));
        const std::uint8_t* previous = readback.push();
        if (previous && !encoder.submit(previous, stop)) return encoder.abort();
        if (k > 0) progress.done(k);
    }
    const std::uint8_t* last = stop == 0 ? readback.last() : nullptr;
    if (!last || !encoder.submit(last, stop) || !encoder.drain(stop)) return encoder.abort();
    progress.done(frames);
    return "";
}

} // namespace

int exportFilm(const FilmRequest& request, void (*prepare)()) {
    InterruptScope interrupts;
    FilmFiles files;
    if (const std::string error = files.create(request.path); !error.empty()) return fail(error);
    if (prepare) prepare();
    if (interruptSignal() != 0) return interrupted(request.path);

    const long frames = frameCount(request.fps, request.t0, request.t1);
    const SongStretch song = songStretch(request.fps, request.t0, frames);
    if (const std::string error = writeSongUpTo(files.songWav(), song.end); !error.empty())
        return fail(error);
    const EncoderJob job{
        request.ffmpeg,  kScreenWidth, kScreenHeight,   request.fps,
        files.songWav(), song,         files.partial(), containerFor(request.path)};
    Encoder encoder;
    if (const std::string error =
            encoder.start(encoderCommand(job), 3 * kScreenWidth, kScreenHeight);
        !error.empty())
        return fail(error);

    Progress progress(fluidReplayFrames(request.t0, request.fps) + frames);
    replayFluidBefore(request.t0, request.fps, &progress);
    std::string error = feedFrames(encoder, request, frames, progress);
    if (error.empty()) error = encoder.finish(&interruptSignal());
    if (interruptSignal() != 0) return interrupted(request.path);
    if (!error.empty()) return fail("cannot encode " + request.path + ": " + error);
    if (const std::string renamed = files.commit(); !renamed.empty()) return fail(renamed);
    return 0;
}

int writeVideo(const std::string& path, int fps, int t0, int t1) {
    const std::string ffmpeg = findProgram("ffmpeg");
    if (ffmpeg.empty())
        return fail("--video needs the ffmpeg program (Debian package ffmpeg); none is on PATH");
    return exportFilm({path, ffmpeg, fps, t0, t1}, [] {
        openGraphics();
        synth::genMus();
    });
}

} // namespace capture
