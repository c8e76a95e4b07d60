// The film: the song written once to a private WAV, ffmpeg started on a pipe, then each frame
// drawn, read back asynchronously and handed to the encoder's writer while the next one draws.
// The film is an OutputFile: ffmpeg writes it under the partial name, and it is renamed when
// ffmpeg has finished it and ffprobe reads it as the film asked for, so the final name only ever
// holds a whole film.
#include "capture/video.h"

#include "capture/capture.h"
#include "capture/encoder.h"
#include "capture/film_check.h"
#include "capture/interrupt.h"
#include "capture/progress.h"
#include "capture/readback.h"
#include "capture/sequence.h"
#include "capture/wav.h"
#include "driver/fluid_cursor.h"
#include "driver/frame.h"
#include "driver/startup.h"
#include "driver/timeline.h"
#include "host/output.h"
#include "platform/end_fade.h"
#include "synth/synth.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace capture {

namespace {

// The partial film beside the destination and the private folder of the song WAV; both go when
// the object does, unless the film has been committed.
class FilmFiles {
  public:
    std::string create(const std::string& path) {
        if (const std::string problem = film_.claimFile(path); !problem.empty()) return problem;
        return songDir_.make(kTempPrefix);
    }

    std::string commit() { return film_.commit(); }

    const std::string& partial() const { return film_.partial(); }
    std::string songWav() const { return songDir_.path() + "/song.wav"; }

  private:
    host::OutputFile film_;
    host::TempFolder songDir_;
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
    const long stepsBefore = fluidStepsBefore(request.t0); // counted on `progress` already
    for (long k = 0; k < frames && stop == 0; ++k) {
        const int t = frameTime(k, request.fps, request.t0);
        catchUpFluid(t);
        if (stop != 0) break;
        driver::drawFrame(t);
        const std::uint8_t* previous = readback.push();
        if (previous && !encoder.submit(previous, stop)) return encoder.abort();
        if (k > 0) progress.done(stepsBefore + k);
    }
    const std::uint8_t* last = stop == 0 ? readback.last() : nullptr;
    if (!last || !encoder.submit(last, stop) || !encoder.drain(stop)) return encoder.abort();
    progress.done(stepsBefore + frames);
    return "";
}

// feedFrames, unless the encoder has already ended: then why.
std::string feedFramesWhileRunning(Encoder& encoder, const FilmRequest& request, long frames,
                                   Progress& progress) {
    if (encoder.running()) return feedFrames(encoder, request, frames, progress);
    const std::string error = encoder.finish();
    return error.empty() ? "ffmpeg ended before it was given the frames" : error;
}

// The fluid's steps before the film's first frame, stopped early by a signal or an encoder that
// has died: the film would be lost after minutes of steps.
struct CatchUpWatch {
    Progress& progress;
    Encoder& encoder;
};

bool afterCatchUpStep(void* context) {
    CatchUpWatch& watch = *static_cast<CatchUpWatch*>(context);
    watch.progress.advance();
    return interruptSignal() == 0 && watch.encoder.running();
}

} // namespace

int exportFilm(const FilmRequest& request, void (*prepare)()) {
    InterruptScope interrupts;
    if (const std::string problem = host::outputProblem(request.path); !problem.empty())
        return fail(problem);
    if (containerFor(request.path).empty())
        return fail(
            host::cannotWrite(request.path, std::string("a film's name ends in ") + kFilmEndings));
    const std::string ffprobe = request.ffprobe.empty() ? findProgram("ffprobe") : request.ffprobe;
    if (ffprobe.empty()) return fail("a film is checked with the ffprobe program; none is on PATH");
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

    Progress progress(fluidStepsBefore(request.t0) + frames);
    CatchUpWatch watch{progress, encoder};
    if (interruptSignal() == 0) driver::catchUpFluid(request.t0, afterCatchUpStep, &watch);
    std::string error = feedFramesWhileRunning(encoder, request, frames, progress);
    if (error.empty()) error = encoder.finish(&interruptSignal());
    if (interruptSignal() != 0) return interrupted(request.path);
    if (error.empty()) error = checkFilm(ffprobe, files.partial(), frames, request.fps);
    if (!error.empty()) return fail("cannot encode " + host::shown(request.path) + ": " + error);
    if (const std::string renamed = files.commit(); !renamed.empty()) return fail(renamed);
    return 0;
}

int writeVideo(const std::string& path, int fps, int t0, int t1) {
    const std::string ffmpeg = findProgram("ffmpeg"), ffprobe = findProgram("ffprobe");
    if (ffmpeg.empty() || ffprobe.empty())
        return fail("--video needs the ffmpeg and ffprobe programs (Debian package ffmpeg); " +
                    std::string(ffmpeg.empty() ? "ffmpeg" : "ffprobe") + " is not on PATH");
    driver::reserveSongMemory();
    return exportFilm({path, ffmpeg, fps, t0, t1, ffprobe}, [] {
        openGraphics();
        synth::genMus();
    });
}

} // namespace capture
