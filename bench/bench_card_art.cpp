// Painting the card images: all 52 faces and a back at a 103 x 144 card on a scale-2 display,
// which is what a resize or a change of display scale costs. Target: at most 40 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "table/art/card_art.hpp"
#include "table/art/font.hpp"
#include "table/art/look_backs.hpp"
#include "table/art/paint_back.hpp"
#include "table/art/paint_face.hpp"

namespace {

using namespace drelko::table;

std::optional<CardFont> boldFont() {
    const auto path = std::filesystem::path(__FILE__).parent_path() / ".." / "resources" / "fonts" /
                      "Fredoka_700Bold.ttf";
    const auto bytes = readFontFile(path);
    if (!bytes) return std::nullopt;
    return loadCardFont(*bytes);
}

constexpr double kScale = 2;
constexpr double kCardWidth = 103 * kScale;
constexpr double kCardHeight = 144 * kScale;

void BM_CardArtAllFacesAndBack(benchmark::State& state) {
    const auto font = boldFont();
    if (!font) {
        state.SkipWithError("Fredoka_700Bold.ttf not found");
        return;
    }
    const LookBacks looks;
    for (auto _ : state) {
        CardArt art;
        cardArt(art, kCardWidth, kCardHeight, "starry", looks, &*font);
        benchmark::DoNotOptimize(art.back.get());
    }
}
BENCHMARK(BM_CardArtAllFacesAndBack)->Unit(benchmark::kMillisecond);

// The cheap path: a theme change that keeps the size repaints one back.
void BM_CardArtBackChange(benchmark::State& state) {
    const auto font = boldFont();
    const LookBacks looks;
    CardArt art;
    cardArt(art, kCardWidth, kCardHeight, "kavoru", looks, font ? &*font : nullptr);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        cardArt(art, kCardWidth, kCardHeight, flip ? "ruby" : "kavoru", looks,
                font ? &*font : nullptr);
        benchmark::DoNotOptimize(art.back.get());
    }
}
BENCHMARK(BM_CardArtBackChange)->Unit(benchmark::kMillisecond);

void BM_PaintFaceKing(benchmark::State& state) {
    const auto font = boldFont();
    for (auto _ : state) {
        Surface face = paintFace(0, 13, 206, 288, font ? &*font : nullptr);
        benchmark::DoNotOptimize(face.get());
    }
}
BENCHMARK(BM_PaintFaceKing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
