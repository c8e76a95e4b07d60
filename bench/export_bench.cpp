// Film export against pure rendering, over the same stretch at 60 frames per second: drawing
// alone (each frame finished), drawing with the asynchronous read-back, and the whole export
// (song WAV, ffmpeg, frames read back and encoded while the next draws). The start-up and the
// song render happen once, outside the timings. Medians of three runs.
// Runs headless: SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include "capture/encoder.h"
#include "capture/readback.h"
#include "capture/sequence.h"
#include "capture/video.h"
#include "driver/frame.h"
#include "driver/startup.h"
#include "gl/gl.h"
#include "synth/synth.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kFps = 60;

void startOnce() {
    static const bool started = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        capture::openGraphics();
        driver::makeSong();
        return true;
    }();
    benchmark::DoNotOptimize(started);
}

void render(benchmark::State& state, int t0, int t1) {
    startOnce();
    const long frames = capture::frameCount(kFps, t0, t1);
    for (auto _ : state) {
        for (long k = 0; k < frames; ++k) {
            driver::drawFrame(capture::frameTime(k, kFps, t0));
            glFinish();
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
}

void renderAndReadBack(benchmark::State& state, int t0, int t1) {
    startOnce();
    const long frames = capture::frameCount(kFps, t0, t1);
    for (auto _ : state) {
        capture::FrameReadback readback;
        for (long k = 0; k < frames; ++k) {
            driver::drawFrame(capture::frameTime(k, kFps, t0));
            benchmark::DoNotOptimize(readback.push());
        }
        benchmark::DoNotOptimize(readback.last());
    }
}

void exportFilm(benchmark::State& state, int t0, int t1) {
    const std::string ffmpeg = capture::findProgram("ffmpeg");
    if (ffmpeg.empty()) {
        state.SkipWithError("no ffmpeg on PATH");
        return;
    }
    startOnce();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("export_bench_" + std::to_string(getpid()) + ".mp4"))
                                 .string();
    for (auto _ : state) {
        if (capture::exportFilm({path, ffmpeg, kFps, t0, t1}, nullptr) != 0) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    std::filesystem::remove(path);
}

void medianOfThree(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly()
        ->UseRealTime();
}

// Captions: the title. The chart: its first 300 units.
BENCHMARK_CAPTURE(render, captions, 600, 900)->Apply(medianOfThree);
BENCHMARK_CAPTURE(renderAndReadBack, captions, 600, 900)->Apply(medianOfThree);
BENCHMARK_CAPTURE(exportFilm, captions, 600, 900)->Apply(medianOfThree);
BENCHMARK_CAPTURE(render, chart, 8434, 8734)->Apply(medianOfThree);
BENCHMARK_CAPTURE(renderAndReadBack, chart, 8434, 8734)->Apply(medianOfThree);
BENCHMARK_CAPTURE(exportFilm, chart, 8434, 8734)->Apply(medianOfThree);

} // namespace

BENCHMARK_MAIN();
