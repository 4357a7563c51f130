// The falling effects' own work per step at 1100 x 800: the particle step and its draw list,
// then the choice of particles painted anew and their render nodes; the cost of choosing an
// effect (its sprites and particles); and, in a real window, the whole process's CPU share while
// the overlay animates each kind, with how often each particle is painted anew. At the end it
// prints the share of one core the measured steps take at the overlay's rate. The node and window
// benchmarks need a display (run under xvfb-run, as `make bench` does); without one only the
// model's are run.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <sys/resource.h>

#include <gtkmm.h>
#include <gtkmm/init.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "hub/art/effects.hpp"
#include "hub/art/repaint_plan.hpp"
#include "hub/view/effects_overlay.hpp"
#include "hub/view/particle_nodes.hpp"
#include "tests/support/planned_random.hpp"
#include "ui/render_node.hpp"

namespace {

using namespace drelko;

const hub::Palette kPalette{"#204080", "#102040", "#f0e0a0", "#e04060", "#80ffc0"};
const std::vector<std::string> kKinds = {"snow", "sunbeams", "bats", "lanterns", "confetti"};
constexpr double kFrameMs = 1000.0 / 60;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// CPU seconds per frame of each benchmark's last run, for the summary.
std::map<std::string, double>& perFrame() {
    static std::map<std::string, double> seconds;
    return seconds;
}

// Runs `frame` as the benchmark's loop and records its CPU time per frame.
template <typename Frame>
void timeFrames(benchmark::State& state, const std::string& name, Frame&& frame) {
    const double from = threadCpuSeconds();
    for (auto _ : state) frame();
    const double seconds = (threadCpuSeconds() - from) /
                           static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["ns_per_frame"] = seconds * 1e9;
    perFrame()[name] = seconds;
}

struct Model {
    testing::PlannedRandom random;
    hub::Effects effects{random};
    double now = 0;

    explicit Model(const std::string& kind) {
        effects.size(1100, 800);
        effects.set(kind, kPalette);
        effects.resume(now);
        // Past the start, so that particles leave and enter as they do all the time.
        for (int i = 0; i < 600; ++i) frame();
    }
    void frame() {
        now += kFrameMs;
        effects.frame(now);
    }
};

// The step and the draw list.
void EffectsFrame(benchmark::State& state, const std::string& kind) {
    Model m(kind);
    timeFrames(state, "EffectsFrame/" + kind, [&] {
        m.frame();
        benchmark::DoNotOptimize(m.effects.draws().data());
    });
    state.counters["particles"] = static_cast<double>(m.effects.particles().size());
}

// The overlay's own work in one of its steps: the particles' step and draw list, the choice of
// the particles painted anew, and their render nodes.
void EffectsStepAndNodes(benchmark::State& state, const std::string& kind) {
    Model m(kind);
    std::vector<hub::ShownParticle> shown(m.effects.particles().size());
    std::vector<ui::RenderNode> nodes(shown.size());
    std::size_t repaints = 0;
    timeFrames(state, "EffectsStepAndNodes/" + kind, [&] {
        m.frame();
        for (const hub::Repaint& r : hub::planRepaint(shown, m.effects.draws(), {})) {
            const table::Surface sized = hub::view::sizedSprite(
                m.effects.sprites()[static_cast<std::size_t>(r.draw.sprite)].get(), r.draw.r, 1);
            nodes[r.draw.particle] = hub::view::particleNode(r.draw, r.box, sized.get());
            shown[r.draw.particle] = {true, r.draw, r.box};
            ++repaints;
        }
    });
    state.counters["repaints_per_step"] =
        static_cast<double>(repaints) /
        static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

// Choosing an effect: its sprites painted and its particles spawned.
void EffectsSet(benchmark::State& state, const std::string& kind) {
    testing::PlannedRandom random;
    hub::Effects effects(random);
    effects.size(1100, 800);
    for (auto _ : state) {
        effects.set(kind, kPalette);
        benchmark::DoNotOptimize(effects.particles().data());
    }
}

// Runs the main loop for `ms` milliseconds, sleeping in poll() between events as the real loop
// does.
void runMainLoopFor(guint ms) {
    bool over = false;
    g_timeout_add(
        ms,
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &over);
    while (!over) g_main_context_iteration(nullptr, TRUE);
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A 1100 x 800 window (a plain button beneath the overlay) running for one second per
// iteration; `cpu_pct` is the whole process's CPU time (toolkit, rendering and all, on this
// machine's renderer) over the wall time. Kind "none" is the window at rest, for comparison.
void EffectsWindow(benchmark::State& state, const std::string& kind) {
    testing::PlannedRandom random;
    Gtk::Window window;
    Gtk::Overlay layers;
    Gtk::Button beneath("beneath");
    hub::view::EffectsOverlay overlay(random);
    window.set_title("drelko effects bench");
    window.set_default_size(1100, 800);
    layers.set_child(beneath);
    layers.add_overlay(overlay);
    window.set_child(layers);
    window.present();
    runMainLoopFor(500);
    overlay.set(kind, kPalette);
    runMainLoopFor(300);
    double cpu = 0;
    double wall = 0;
    std::uint64_t frames = 0;
    std::uint64_t repaints = 0;
    for (auto _ : state) {
        const double cpuFrom = processCpuSeconds();
        const std::uint64_t framesFrom = overlay.framesStepped();
        const std::uint64_t repaintsFrom = overlay.repaints();
        const auto from = std::chrono::steady_clock::now();
        runMainLoopFor(1000);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        cpu += processCpuSeconds() - cpuFrom;
        frames += overlay.framesStepped() - framesFrom;
        repaints += overlay.repaints() - repaintsFrom;
    }
    state.counters["cpu_pct"] = 100 * cpu / wall;
    state.counters["steps_per_s"] = static_cast<double>(frames) / wall;
    // How often each particle is painted anew, on average.
    const double particles = static_cast<double>(std::max<std::size_t>(1, overlay.particleCount()));
    state.counters["particle_hz"] = static_cast<double>(repaints) / wall / particles;
    window.destroy();
    runMainLoopFor(100);
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& kind : kKinds) {
        benchmark::RegisterBenchmark(("EffectsFrame/" + kind).c_str(), EffectsFrame, kind)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const std::string& kind : {std::string("snow"), std::string("confetti")}) {
        benchmark::RegisterBenchmark(("EffectsSet/" + kind).c_str(), EffectsSet, kind)
            ->Unit(benchmark::kMicrosecond);
    }
    if (gtk_init_check()) {
        Gtk::init_gtkmm_internals();
        for (const std::string& kind : kKinds) {
            benchmark::RegisterBenchmark(("EffectsStepAndNodes/" + kind).c_str(),
                                         EffectsStepAndNodes, kind)
                ->Unit(benchmark::kMicrosecond);
        }
        for (const char* name : {"none", "snow", "petals", "leaves", "bats", "lanterns", "stars",
                                 "confetti", "sunbeams"}) {
            const std::string kind = name;
            benchmark::RegisterBenchmark(("EffectsWindow/" + kind).c_str(), EffectsWindow, kind)
                ->Iterations(3)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    } else {
        std::fputs("bench_effects: no display, so no render-node or window benchmarks\n", stderr);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!perFrame().empty()) {
        constexpr double kStepsPerSecond = 1000.0 / hub::view::EffectsOverlay::kStepMs;
        std::printf("\nShare of one core at %.0f steps a second (the overlay's own part):\n",
                    kStepsPerSecond);
        for (const auto& [name, seconds] : perFrame()) {
            std::printf("  %-32s %8.2f us per step  %7.4f %%\n", name.c_str(), seconds * 1e6,
                        seconds * kStepsPerSecond * 100);
        }
    }
    return 0;
}
