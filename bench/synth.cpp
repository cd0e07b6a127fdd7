// Synthesizing every sound clip of the game: the work the loading screen
// hands to a worker at start.
#include <benchmark/benchmark.h>

#include "sound/SynthClips.h"

namespace {

void BM_SynthesizeGameClips(benchmark::State& state) {
    for (auto _ : state) {
        rf::ClipBank bank = rf::SynthesizeGameClips();
        benchmark::DoNotOptimize(bank);
    }
}
BENCHMARK(BM_SynthesizeGameClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
