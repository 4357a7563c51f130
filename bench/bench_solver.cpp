#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

// A start seed whose 30 candidates all fail (found with `drelko-cli winnable`): the worst case.
void BM_WinnableSeedWorstCase(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    const Seed start = static_cast<std::uint64_t>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(drelko::engine::winnableSeed(start, draw));
}
BENCHMARK(BM_WinnableSeedWorstCase)
    ->Args({1, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->Name("BM_WinnableSeedWorstCase/draw,seed");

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
BENCHMARK(BM_WinnableSeedMedian)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HintFreshDeal(benchmark::State& state) {
    Game::solver = [](const Game& g) { return drelko::engine::solverStep(g); };
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Game g(Family::Klondike, 1, seed++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.hint());
    }
    Game::solver = nullptr;
}
BENCHMARK(BM_HintFreshDeal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
