// The screens around the table in the real window on a virtual display, on fresh data folders,
// driven by real clicks and keys: the program lists where its controls lie under the developer
// switch, and the store tells what each press did.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/game.hpp"
#include "host/store/sqlite_store.hpp"
#include "session/saved_run.hpp"
#include "tests/e2e/window_driver.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace drelko::e2e;

class ScreensE2E : public WindowE2E {
  protected:
    json profile() { return json::parse(stored(data_.path(), "drelko.save.v1").value_or("null")); }
    json run() { return storedRun(); }

    // Waits until the stored profile satisfies `holds`.
    template <typename Check>
    bool waitForProfile(Check holds) {
        for (auto waited = 0ms; waited < 20s; waited += 200ms) {
            const json p = profile();
            if (p.is_object() && holds(p)) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    std::string log() const { return (data_.path() / "stderr.log").string(); }
};

TEST_F(ScreensE2E, AFreshPlayerFindsEveryGameScreenAndKey) {
    Program program({bin_, "--debug", "--data-dir", data_.path().string()}, log());
    const auto window = waitForWindow(program);
    ASSERT_TRUE(window) << shell("cat '" + log() + "'").out;

    // The main menu comes first: no game, no Continue.
    auto controls = waitForControl(program, log(), "modes-btn");
    ASSERT_TRUE(controls) << shell("cat '" + log() + "'").out;
    EXPECT_EQ(controls->count("continue-btn"), 0u);
    EXPECT_EQ(controls->count("play-btn"), 1u);

    // All games, then Spider with one suit.
    ASSERT_TRUE(click(program, log(), *window, "modes-btn"));
    ASSERT_TRUE(click(program, log(), *window, "mode-spider1"));
    ASSERT_TRUE(waitForControl(program, log(), "game-menu"));
    ASSERT_TRUE(waitForProfile([](const json& p) { return p["lastMode"] == "spider1"; }));

    // Space deals a row, whatever has the focus: after Tab, a bar button has it.
    key(*window, "Tab");
    key(*window, "space");
    ASSERT_TRUE(waitForProfile([](const json& p) {
        return p["stats"].value("spider1", json::object()).value("played", 0) == 1;
    })) << profile().dump();
    const json position = run();
    ASSERT_TRUE(position.is_object());
    EXPECT_EQ(position["snap"]["moves"], 1);

    // The burger, then Main menu: Continue is offered; it brings the same position back.
    ASSERT_TRUE(click(program, log(), *window, "game-menu"));
    ASSERT_TRUE(click(program, log(), *window, "main-menu-btn"));
    ASSERT_TRUE(waitForControl(program, log(), "continue-btn"));
    ASSERT_TRUE(click(program, log(), *window, "continue-btn"));
    ASSERT_TRUE(waitForControl(program, log(), "undo-btn"));
    // The same game, not a new deal (its clock goes on).
    EXPECT_EQ(run()["snap"]["piles"], position["snap"]["piles"]);
    EXPECT_EQ(run()["snap"]["seed"], position["snap"]["seed"]);

    // Escape opens the in-game menu during play and closes it again.
    key(*window, "Escape");
    ASSERT_TRUE(waitForControl(program, log(), "keep-playing-btn"));
    key(*window, "Escape");
    EXPECT_TRUE(waitForNoControl(program, log(), "keep-playing-btn"));
    EXPECT_EQ(lastControls(log()).count("undo-btn"), 1u) << "back at the table";

    // F2 deals a new game: the counted one is left, its streak ended, the run cleared.
    key(*window, "F2");
    for (int i = 0; i < 50 && !run().is_null(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(run().is_null()) << run().dump();

    // Settings: left-handed, stored at once.
    key(*window, "Escape");
    ASSERT_TRUE(click(program, log(), *window, "main-menu-btn"));
    ASSERT_TRUE(click(program, log(), *window, "settings-btn"));
    ASSERT_TRUE(click(program, log(), *window, "toggle-leftHand"));
    EXPECT_TRUE(
        waitForProfile([](const json& p) { return p["settings"].value("leftHand", false); }));
    {
        // Klondike's stock now lies on the right.
        key(*window, "Escape");
        ASSERT_TRUE(click(program, log(), *window, "modes-btn"));
        ASSERT_TRUE(click(program, log(), *window, "mode-klondike1"));
        ASSERT_TRUE(waitForControl(program, log(), "game-menu"));
        const json layout = cli("layout klondike1 1100 800 --left-hand");
        ASSERT_TRUE(layout.is_object());
        const Capture shot(waitForStill(*window, "left-handed"));
        ASSERT_TRUE(shot.ok());
        const double x = layout["slots"][0]["x"].get<double>() + layout["cw"].get<double>() / 2;
        const double y = layout["slots"][0]["y"].get<double>() + layout["ch"].get<double>() / 2;
        EXPECT_GT(x, 550);
        EXPECT_FALSE(isFelt(shot.at(x, y))) << "a card back on the stock: " << shot.at(x, y);
        key(*window, "Escape");
        ASSERT_TRUE(click(program, log(), *window, "main-menu-btn"));
        ASSERT_TRUE(click(program, log(), *window, "settings-btn"));
        ASSERT_TRUE(waitForControl(program, log(), "toggle-leftHand"));
    }

    // Escape goes back one screen; the themes: a locked felt does nothing.
    key(*window, "Escape");
    ASSERT_TRUE(click(program, log(), *window, "themes-btn"));
    ASSERT_TRUE(click(program, log(), *window, "table-royal"))
        << shell("grep -v ALSA '" + log() + "' | tail -n 40").out;
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(profile().value("table", "green"), "green");
    EXPECT_TRUE(program.running());
}

TEST_F(ScreensE2E, AnOpenFeltChangesTheTableBehindTheThemesScreen) {
    ASSERT_TRUE(store(data_.path(), "drelko.save.v1", R"({"v":1,"level":5})"));
    Program program({bin_, "--debug", "--data-dir", data_.path().string()}, log());
    const auto window = waitForWindow(program);
    ASSERT_TRUE(window);
    ASSERT_TRUE(click(program, log(), *window, "themes-btn"));
    ASSERT_TRUE(waitForControl(program, log(), "table-ocean"));
    const Capture before(waitForStill(*window, "themes-green"));
    ASSERT_TRUE(click(program, log(), *window, "table-ocean"));
    ASSERT_TRUE(waitForProfile([](const json& p) { return p["table"] == "ocean"; }));
    const Capture after(waitForStill(*window, "themes-ocean"));
    ASSERT_TRUE(before.ok() && after.ok());
    // Beside the screen's column the felt shows through: green, then blue.
    const auto green = before.at(40, 400);
    const auto blue = after.at(40, 400);
    EXPECT_TRUE(isFelt(green)) << green;
    EXPECT_GT(blue.b, blue.g) << blue;
}

// A table one Finish press from a win: every card home but the four Kings, face up on the
// columns.
drelko::engine::Game readyToFinish() {
    using drelko::engine::Family;
    drelko::engine::Game game(Family::Klondike, 1, 4);
    for (auto& pile : game.piles) pile.cards.clear();
    for (std::uint8_t suit = 0; suit < 4; ++suit) {
        auto& home = game.piles[static_cast<std::size_t>(2 + suit)].cards;
        for (std::uint8_t rank = 1; rank <= 12; ++rank) {
            home.push_back({static_cast<std::uint8_t>(suit * 13 + rank - 1), suit, rank, true});
        }
        game.piles[static_cast<std::size_t>(6 + suit)].cards.push_back(
            {static_cast<std::uint8_t>(suit * 13 + 12), suit, 13, true});
    }
    game.moves = 30;
    game.time = 95;
    return game;
}

TEST_F(ScreensE2E, FinishingASavedRunEndsOnTheResultsScreen) {
    {
        drelko::host::SqliteStore store(data_.path());
        ASSERT_TRUE(store.set("drelko.save.v1", R"({"v":1,"settings":{"autoFound":false}})"));
        drelko::session::storeRun(store, "klondike1", false, false, readyToFinish());
    }
    Program program({bin_, "--debug", "--data-dir", data_.path().string()}, log());
    const auto window = waitForWindow(program);
    ASSERT_TRUE(window);
    ASSERT_TRUE(click(program, log(), *window, "continue-btn"));
    ASSERT_TRUE(click(program, log(), *window, "finish-btn"));
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitForControl(program, log(), "new-game-btn"));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed);
    std::fprintf(stderr, "results on screen %.1f s after the Finish press\n", seconds.count());

    const json stats = profile()["stats"]["klondike1"];
    EXPECT_EQ(stats.value("won", 0), 1) << profile().dump();
    EXPECT_EQ(stats.value("played", 0), 1);
    EXPECT_GE(stats.value("bestTime", 0), 95);
    EXPECT_TRUE(run().is_null()) << "a won game leaves no run";
    capture(*window, "results");
}

}  // namespace
