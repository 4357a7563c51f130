#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/advice.hpp"
#include "engine/klondike_verdict.hpp"
#include "engine/solver.hpp"

namespace {

using drelko::engine::Family;
using drelko::engine::Game;
using drelko::engine::SearchBudget;
using drelko::engine::Verdict;

// What the game's watch gives one position.
constexpr std::chrono::milliseconds kBudget{3000};
constexpr int kDeals = 20;
constexpr int kSteps = 40;
constexpr int kEvery = 4;

// What the verdict costs the positions a player reaches: winnable deals as the game deals them,
// played by a player who moves at random (a card move when one exists three times in four,
// else the stock), judged every few steps with the watch's budget. Prints the verdicts and
// the time per position.
void BM_KlondikePlayedPositions(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::mt19937 random(12345);
        std::vector<double> ms;
        int winnable = 0, lost = 0, unknown = 0;
        for (int deal = 1; deal <= kDeals; ++deal) {
            Game game(Family::Klondike, draw,
                      drelko::engine::winnableSeed(static_cast<std::uint64_t>(deal), draw));
            for (int step = 1; step <= kSteps && !game.won; ++step) {
                const auto moves = drelko::engine::legalMoves(game);
                if (!moves.empty() && random() % 4 != 0) {
                    game.move(moves[random() % moves.size()]);
                } else {
                    game.stock();
                }
                if (step % kEvery != 0) continue;
                const auto t0 = std::chrono::steady_clock::now();
                const Verdict v =
                    drelko::engine::klondikeVerdict(game, SearchBudget::lasting(kBudget)).verdict;
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
                winnable += v == Verdict::Winnable;
                lost += v == Verdict::Lost;
                unknown += v == Verdict::Unknown;
            }
        }
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) {
            return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
        };
        std::printf(
            "Klondike draw %d, %zu played positions: winnable %d, lost %d, unknown %d (budget "
            "%lld ms); median %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms\n",
            draw, ms.size(), winnable, lost, unknown, static_cast<long long>(kBudget.count()),
            at(0.5), at(0.9), at(0.99), ms.back());
        state.counters["winnable"] = winnable;
        state.counters["lost"] = lost;
        state.counters["unknown"] = unknown;
        state.counters["median_ms"] = at(0.5);
        state.counters["p90_ms"] = at(0.9);
    }
}
BENCHMARK(BM_KlondikePlayedPositions)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
