#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/advice.hpp"
#include "engine/rng.hpp"
#include "engine/solver.hpp"

namespace {

using drelko::engine::Family;
using drelko::engine::Game;
using drelko::engine::Seed;

// Seed 1 is not proven within the limit: the search runs all 25 000 states.
void BM_SearchExhaustsLimit(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    const Game g(Family::Klondike, draw, 1);
    for (auto _ : state) {
        const auto r = drelko::engine::searchSolution(g, drelko::engine::kWinnableLimit, draw);
        benchmark::DoNotOptimize(r);
        if (r.ok || r.expanded != drelko::engine::kWinnableLimit)
            state.SkipWithError("not exhausted");
    }
}
BENCHMARK(BM_SearchExhaustsLimit)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The worst case of a new game's search: 30 candidates that all fail. No start seed whose
// sequence fails 30 times in a row is known (at about one failure in two it would take some 10^9
// tries to find one), so the benchmark hands the search 30 deals known to fail (small seeds
// that `drelko-cli solve` does not prove), which is the same work.
void BM_WinnableWorstCase(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    static const std::vector<std::uint32_t> kFailing1 = {2,  3,  5,  6,  7,  9,  10, 11, 13, 14,
                                                         15, 17, 24, 25, 26, 27, 28, 30, 32, 34,
                                                         35, 38, 40, 41, 43, 44, 45, 46, 48, 49};
    static const std::vector<std::uint32_t> kFailing3 = {3,  4,  5,  6,  7,  8,  9,  10, 12, 13,
                                                         14, 15, 17, 25, 26, 28, 29, 30, 33, 34,
                                                         35, 37, 38, 41, 43, 45, 46, 48, 49, 51};
    const auto& failing = draw == 1 ? kFailing1 : kFailing3;
    for (auto _ : state) {
        const auto found = drelko::engine::firstProven(failing, draw);
        if (found) state.SkipWithError("a candidate was proven");
    }
}
BENCHMARK(BM_WinnableWorstCase)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The median over 200 random start seeds, reported as a counter.
void BM_WinnableSeedMedian(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        drelko::engine::Rng rng(2026);
        for (int i = 0; i < 200; ++i) {
            const auto seed = static_cast<std::uint64_t>(rng.integer(0, 0x7FFFFFFF));
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(drelko::engine::winnableSeed(seed, draw));
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_WinnableSeedMedian)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_HintFreshDeal(benchmark::State& state) {
    const drelko::engine::SolverHook solver = [](const Game& g) {
        return drelko::engine::solverStep(g);
    };
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Game g(Family::Klondike, 1, seed++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(drelko::engine::hint(g, solver));
    }
}
BENCHMARK(BM_HintFreshDeal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
