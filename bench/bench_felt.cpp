// Painting the table's background for a 1100 x 800 window at scale 1, which a resize or a felt
// change costs. Target: at most 20 ms. The plain way, one full-window fill per layer, is timed
// alongside for comparison.
#include <benchmark/benchmark.h>

#include "table/art/felt.hpp"
#include "table/theme.hpp"
#include "tests/support/felt_reference.hpp"

namespace {

using namespace drelko::table;

void BM_FeltOnePass(benchmark::State& state) {
    const ThemeEntry& table = tableFelts().front();
    const double scale = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const Surface image = paintFelt(1100, 800, scale, table);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_FeltOnePass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FeltLayerByLayer(benchmark::State& state) {
    const ThemeEntry& table = tableFelts().front();
    for (auto _ : state) {
        const Surface image = reference::paintFeltByFills(1100, 800, 1, table);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_FeltLayerByLayer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
