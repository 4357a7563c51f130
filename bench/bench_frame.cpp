// One frame of the real table: the controller's frame (game clock, automatic moves, animation
// step, heads-up display) and the table's render nodes, on a dealt 104-card Spider table at
// 1100 x 800. Needs a display (run under xvfb-run, as `make bench` does).
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <gtkmm.h>
#include <gtkmm/init.h>
#include <cstdint>
#include <cstdio>

#include "host/app/fonts.hpp"
#include "host/app/system_clock.hpp"
#include "host/app/system_random.hpp"
#include "host/app/table_adapter.hpp"
#include "session/controller.hpp"
#include "session/screens.hpp"
#include "session/view/hud_view.hpp"
#include "session/view/screens_view.hpp"
#include "tests/support/memory_store.hpp"

namespace {

using namespace drelko;

// The table widget with its drawing step reachable from outside.
class ProbeTable : public table::TableWidget {
  public:
    using table::TableWidget::TableWidget;
    void draw(const Glib::RefPtr<Gtk::Snapshot>& snapshot) { snapshot_vfunc(snapshot); }
};

struct Rig {
    testing::MemoryStore store;
    host::SystemClock clock;
    host::SystemRandom random;
    session::Sound sound;
    ProbeTable table{host::packagedCardFonts()};
    session::view::HudView hud;
    session::view::ScreensView screensView{hud};
    session::Screens screens{screensView, sound, clock};
    host::TableAdapter surface{table, nullptr};
    session::Controller controller{store, clock, random, sound, surface, screens};
    std::int64_t ms = 0;

    Rig() {
        controller.resize(1100, 800, 1);
        session::LaunchOptions launch;
        launch.modeKey = "spider4";
        launch.seed = engine::Seed(7);
        controller.launch(launch);
        ms = clock.monotonicMs();
    }

    // One frame 16 ms after the last, and its render nodes.
    void frame() {
        ms += 16;
        controller.frame(ms);
        const auto snapshot = Gtk::Snapshot::create();
        table.draw(snapshot);
        GskRenderNode* node = gtk_snapshot_to_node(snapshot->gobj());
        if (node) gsk_render_node_unref(node);
    }

    void settle() {
        for (int i = 0; i < 400; ++i) frame();
    }
};

Rig& rig() {
    static Rig r;  // one window-less table for every benchmark of the program
    return r;
}

void SpiderFrameAtRest(benchmark::State& state) {
    Rig& r = rig();
    r.settle();
    for (auto _ : state) r.frame();
}
BENCHMARK(SpiderFrameAtRest)->Unit(benchmark::kMicrosecond);

// Every card gliding: the frames right after a deal.
void SpiderFrameDealing(benchmark::State& state) {
    Rig& r = rig();
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 40 == 0) {
            state.PauseTiming();
            r.table.setGame(r.table.view().game(), false);
            state.ResumeTiming();
        }
        r.frame();
    }
}
BENCHMARK(SpiderFrameDealing)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    host::registerPackagedFonts(std::filesystem::path(g_get_user_cache_dir()) / "drelko" / "fonts");
    if (!gtk_init_check()) {
        std::fputs("bench_frame needs a display (try xvfb-run)\n", stderr);
        return 1;
    }
    Gtk::init_gtkmm_internals();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
