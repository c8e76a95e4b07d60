// The song render's wall time: the fast render that start-up runs and the plain reference, on
// one thread and on every hardware thread. Google Benchmark times each alone (median of three);
// then an interleaved comparison runs the four in turn for --rounds=N rounds (default 5), so
// load from other processes falls on all of them alike, and prints their medians, the median
// of the per-round ratios, the load average and whether the fast render matched bit for bit.
// --benchmark_filter=^$ leaves only the interleaved comparison. masterBothChannels times the final
// conversion of both channels, the song's length of their mixes, alone.
#include "synth/fastsong.h"
#include "synth/master.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int hardwareThreads() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void referenceOnOneThread() {
    for (int offset : {0, 2})
        synth::renderChannel(synth::vars[offset / 2], offset, synth::songStreams());
    synth::masterMixes(synth::MusBuf, synth::kMusFrames);
}

void fastOn(int threads) {
    synth::renderSong(synth::songStreams(), synth::kLeftChannel | synth::kRightChannel,
                      synth::MusBuf, synth::kMusFrames, {threads, nullptr});
}

void referenceSong(benchmark::State& state) {
    synth::buildWaveTables();
    for (auto _ : state) {
        if (state.range(0) == 1)
            referenceOnOneThread();
        else
            synth::genMusReference();
        benchmark::DoNotOptimize(synth::MusBuf[0]);
    }
}

void fastSong(benchmark::State& state) {
    synth::buildWaveTables();
    for (auto _ : state) {
        fastOn(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(synth::MusBuf[0]);
    }
    state.SetLabel(synth::bestKernels().name);
}

BENCHMARK(referenceSong)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(fastSong)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(hardwareThreads())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseRealTime();

// The mastering of both channels over the song's length of the last render's mixes.
void masterBothChannels(benchmark::State& state) {
    synth::buildWaveTables();
    fastOn(hardwareThreads());
    std::vector<std::int16_t> out(2 * synth::kMusFrames);
    for (auto _ : state) {
        synth::masterSong(synth::vars[0].mix, synth::vars[1].mix, synth::kMusFrames, out.data());
        benchmark::DoNotOptimize(out[0]);
    }
}

BENCHMARK(masterBothChannels)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->UseRealTime();

struct Timing {
    std::vector<double> wall, cpu; // seconds, one per round
};

template <class Render> void timeOnce(Timing& t, const Render& render) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    render();
    const std::clock_t cpuEnd = std::clock();
    t.wall.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    t.cpu.push_back(static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<double> ratios(const Timing& slow, const Timing& fast) {
    std::vector<double> r;
    for (std::size_t i = 0; i < slow.wall.size(); ++i)
        r.push_back(slow.wall[i] / fast.wall[i]);
    return r;
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(file >> one >> five >> fifteen)) return "unknown";
    return one + " " + five + " " + fifteen;
}

bool sameAsReference(const std::vector<std::int16_t>& reference) {
    return std::equal(reference.begin(), reference.end(), synth::MusBuf);
}

void interleavedComparison(int rounds) {
    const int all = hardwareThreads();
    synth::buildWaveTables();
    synth::genMusReference();
    const std::vector<std::int16_t> reference(synth::MusBuf, synth::MusBuf + 2 * synth::kMusFrames);
    fastOn(all); // the first render also maps the store's pages
    const std::string loadBefore = loadAverage();
    Timing ref1, ref2, fast1, fastAll;
    bool identical = true;
    for (int r = 0; r < rounds; ++r) {
        timeOnce(ref1, referenceOnOneThread);
        timeOnce(fast1, [] { fastOn(1); });
        identical = identical && sameAsReference(reference);
        timeOnce(ref2, synth::genMusReference);
        timeOnce(fastAll, [&] { fastOn(all); });
        identical = identical && sameAsReference(reference);
    }
    std::printf("\nsong render, interleaved, %d rounds, kernels %s, %d hardware threads\n", rounds,
                synth::bestKernels().name, all);
    std::printf("load average before %s, after %s\n", loadBefore.c_str(), loadAverage().c_str());
    const auto row = [](const char* name, const Timing& t) {
        std::printf("  %-22s wall median %7.3f s   cpu median %7.3f s\n", name, median(t.wall),
                    median(t.cpu));
    };
    row("reference, 1 thread", ref1);
    row("reference, 2 threads", ref2);
    row("fast, 1 thread", fast1);
    row(("fast, " + std::to_string(all) + " threads").c_str(), fastAll);
    std::printf("fast on %d threads vs reference on 1 thread: %.2fx (median of per-round ratios)\n",
                all, median(ratios(ref1, fastAll)));
    std::printf("fast on 1 thread vs reference on 1 thread: %.2fx; vs reference on 2 threads: "
                "%.2fx\n",
                median(ratios(ref1, fast1)), median(ratios(ref2, fastAll)));
    std::printf("fast render bit-identical to the reference: %s\n", identical ? "yes" : "NO");
}

// Takes --rounds=N out of the arguments; the rest are Google Benchmark's.
int takeRounds(int& argc, char** argv) {
    int rounds = 5;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::atoi(argv[i] + 9);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return rounds;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = takeRounds(argc, argv);
    if (!synth::reserveMemory()) return std::puts("not enough memory for the song"), 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (rounds > 0) interleavedComparison(rounds);
    return 0;
}
