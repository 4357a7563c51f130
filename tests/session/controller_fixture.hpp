#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "session/controller.hpp"
#include "tests/session/controller_doubles.hpp"
#include "tests/support/manual_clock.hpp"
#include "tests/support/memory_store.hpp"

namespace drelko::testing {

// A Klondike table with every card home but the four kings, which lie face up on the first
// four columns: four automatic moves from a win.
inline engine::Game fourKingsLeft() {
    engine::Game game(engine::Family::Klondike, 1, 1);
    for (auto& pile : game.piles) pile.cards.clear();
    for (std::uint8_t suit = 0; suit < 4; ++suit) {
        auto& found = game.piles[static_cast<std::size_t>(2 + suit)].cards;
        for (std::uint8_t rank = 1; rank <= 12; ++rank) {
            found.push_back({static_cast<std::uint8_t>(suit * 13 + rank - 1), suit, rank, true});
        }
        game.piles[static_cast<std::size_t>(6 + suit)].cards.push_back(
            {static_cast<std::uint8_t>(suit * 13 + 12), suit, 13, true});
    }
    return game;
}

// A controller over in-memory doubles, its clock at noon on 10 March 2026 and the window at
// 1100 x 800. Made on first use, so a test can prepare the store first.
class Rig {
  public:
    Rig() { clock.setLocal(2026, 3, 10); }

    session::Controller& ctl() {
        if (!controller_) {
            controller_ =
                std::make_unique<session::Controller>(store, clock, random, sound, table, screens);
            controller_->resize(1100, 800, 1);
        }
        return *controller_;
    }
    // Starts a new controller over the same store, as a restart of the program would.
    void restart() {
        controller_.reset();
        clock.monotonic += 60000;
    }

    // Frames of `stepMs` until `ms` have passed.
    void run(std::int64_t ms, std::int64_t stepMs = 16) {
        for (std::int64_t done = 0; done < ms; done += stepMs) {
            clock.monotonic += std::min(stepMs, ms - done);
            ctl().frame(clock.monotonic);
        }
    }
    const engine::Game& game() { return *ctl().game(); }
    session::ModeStats stats(std::string_view key) {
        const auto* s = session::findModeStats(ctl().profile(), key);
        return s ? *s : session::ModeStats{};
    }
    // Begins a known Klondike deal at once, as the command line's --mode and --seed do.
    void beginDeal(std::string key = "klondike1", std::uint64_t seed = 4) {
        ctl().launch({std::move(key), engine::Seed(seed)});
    }

    MemoryStore store;
    ManualClock clock;
    FixedRandom random;
    RecordingSound sound;
    GeometryTable table;
    RecordingScreens screens;

  private:
    std::unique_ptr<session::Controller> controller_;
};

class ControllerTest : public ::testing::Test, public Rig {};

}  // namespace drelko::testing
