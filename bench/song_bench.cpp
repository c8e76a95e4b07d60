// The song render's wall time: the whole genMus (wave tables and both channels on two threads)
// and the right channel alone on one thread. Medians of three runs; each run is seconds long.
#include "synth/synth.h"
#include "synth/wforms.h"

#include <benchmark/benchmark.h>

namespace {

void wholeSong(benchmark::State& state) {
    for (auto _ : state) {
        synth::genMus();
        benchmark::DoNotOptimize(synth::MusBuf[0]);
    }
}

void oneChannel(benchmark::State& state) {
    synth::buildWaveTables();
    for (auto _ : state) {
        synth::genChannel(2);
        benchmark::DoNotOptimize(synth::MusBuf[1]);
    }
}

BENCHMARK(wholeSong)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseRealTime();
BENCHMARK(oneChannel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
