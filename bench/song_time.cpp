// The song render's wall time without the benchmark library, so the same program runs natively
// and in WebAssembly (the `web` preset builds it for node) and the two can be set side by side:
// the plain reference on one thread and the fast render with the portable kernel on one thread,
// each run in turn --rounds=N times (default 3), the median of each printed in seconds. Natively
// it also times the fast render as start-up runs it (the best kernel set, every hardware thread).
#include "synth/fastsong.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

double secondsOf(void (*render)()) {
    const auto start = std::chrono::steady_clock::now();
    render();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void referenceOnOneThread() {
    for (int offset : {0, 2})
        synth::renderChannel(synth::vars[offset / 2], offset, synth::songStreams());
    synth::masterMixes(synth::MusBuf, synth::kMusFrames);
}

void portableOnOneThread() {
    const synth::Kernels* sets[1];
    synth::runnableKernels(sets, 1); // the portable set comes first
    synth::renderSong(synth::songStreams(), synth::kLeftChannel | synth::kRightChannel,
                      synth::MusBuf, synth::kMusFrames, {1, sets[0]});
}

void asStartUpRuns() {
    synth::renderSong(synth::songStreams(), synth::kLeftChannel | synth::kRightChannel,
                      synth::MusBuf, synth::kMusFrames);
}

struct Render {
    const char* name;
    void (*run)();
    std::vector<double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    if (!synth::reserveMemory()) return std::puts("not enough memory for the song"), 1;
    int rounds = 3;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    synth::buildWaveTables();
    std::vector<Render> renders = {{"reference-1-thread", referenceOnOneThread, {}},
                                   {"fast-portable-1-thread", portableOnOneThread, {}}};
    const unsigned hardware = std::thread::hardware_concurrency();
    if (hardware > 1) renders.push_back({"fast-best-all-threads", asStartUpRuns, {}});
    for (int r = 0; r < rounds; ++r)
        for (Render& render : renders)
            render.seconds.push_back(secondsOf(render.run));
    for (Render& render : renders) {
        std::sort(render.seconds.begin(), render.seconds.end());
        std::printf("%s %.3f s (median of %d)\n", render.name, render.seconds[rounds / 2], rounds);
    }
    std::printf("hardware threads %u\n", hardware);
    return 0;
}
