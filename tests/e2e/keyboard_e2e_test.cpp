// The real window played by keys alone: real key presses through the X server's test extension,
// the result read back from the stored run and the cursor's ring looked for in a capture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "session/profile_store.hpp"
#include "tests/e2e/key_line.hpp"
#include "tests/e2e/window_driver.hpp"
#include "tests/support/memory_store.hpp"

namespace {

using namespace drelko::e2e;

// Klondike draw 1, seed 4: the Ace of clubs tops the stock; column 1 holds the Ten of clubs
// alone, column 2 the Queen of spades over one face-down card, column 3 the Jack of hearts over
// two.
TEST_F(WindowE2E, KeysAlonePlayTheTable) {
    const json layout = cli("layout klondike1 1100 800");
    const json deal = cli("deal klondike1 4");
    ASSERT_TRUE(layout.is_object() && deal.is_object());
    const json& piles = deal["piles"];
    ASSERT_EQ(piles[6]["cards"][0]["rank"], 10);
    ASSERT_EQ(piles[7]["cards"].back()["rank"], 12);
    ASSERT_EQ(piles[8]["cards"].back()["rank"], 11);
    const int ten = piles[6]["cards"][0]["id"];
    const int jack = piles[8]["cards"].back()["id"];

    const Dealt dealt = startDeal("klondike1", "4");
    ASSERT_FALSE(dealt.window.empty()) << shell("cat '" + dealt.log + "'").out;
    const std::string& window = dealt.window;
    const std::string& log = dealt.log;
    Program& program = *dealt.program;
    waitForStill(window, "dealt");

    // Space draws; 1 puts the cursor on the first column and Enter sends the Ten onto the Jack.
    key(window, "space");
    key(window, "1 Return");
    // Up to the Jack, picked up with the Ten on it and put back: Escape must not open the menu.
    key(window, "3 Up period Escape");
    waitForStill(window, "put-back");
    EXPECT_EQ(lastControls(log).count("keep-playing-btn"), 0u)
        << "Escape put the run back instead of opening the menu";
    // Picked up again and dropped where it is offered: on the Queen.
    key(window, "period Return");
    const Capture played(waitForStill(window, "played"));
    ASSERT_TRUE(played.ok());

    const json run = storedRun();
    ASSERT_TRUE(run.is_object()) << "no run stored";
    const json& now = run["snap"]["piles"];
    EXPECT_EQ(now[0]["cards"].size(), 23u) << "one card drawn";
    EXPECT_TRUE(now[6]["cards"].empty()) << "the Ten left the first column";
    ASSERT_EQ(now[7]["cards"].size(), 4u) << "the Jack and the Ten lie on the Queen";
    EXPECT_EQ(now[7]["cards"][2]["id"], jack);
    EXPECT_EQ(now[7]["cards"][3]["id"], ten);
    ASSERT_EQ(now[8]["cards"].size(), 2u);
    EXPECT_TRUE(now[8]["cards"][1]["up"].get<bool>()) << "the card under the Jack turned up";

    // The cursor followed the run to the second column: its light ring runs down the left of
    // the Jack and the Ten, 3 px off the cards' edge; the first column, empty, has none.
    const double ch = layout["ch"];
    const json& slots = layout["slots"];
    const double x7 = slots[7]["x"];
    const double tenY = slots[7]["y"].get<double>() + 0.13 * ch + 2 * 0.28 * ch;
    const Capture::Rgb ring = played.at(x7 - 3, tenY + ch / 2);
    EXPECT_TRUE(ring.r > 180 && ring.g > 180 && ring.b > 180) << "ring: " << ring;
    const double x6 = slots[6]["x"];
    EXPECT_TRUE(isFelt(played.at(x6 - 3, tenY + ch / 2))) << played.at(x6 - 3, tenY + ch / 2);

    // With nothing held, Escape opens the in-game menu as ever.
    key(window, "Escape");
    EXPECT_TRUE(waitForControl(program, log, "keep-playing-btn"));
    program.stop();
}

// A whole game won by keys alone: a winning line of the deal turned into key presses on a
// controller of our own, then pressed on the real window, which must count the game won.
TEST_F(WindowE2E, KeysAloneWinAGame) {
    const KeyLine line = winningKeys("klondike1", 4);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(store(data_.path(), "drelko.save.v1", line.profile));

    const Dealt dealt = startDeal("klondike1", "4");
    ASSERT_FALSE(dealt.window.empty()) << shell("cat '" + dealt.log + "'").out;
    const std::string& window = dealt.window;
    waitForStill(window, "dealt");
    // In short runs: each is one xdotool command, its keys pressed in order.
    for (std::size_t first = 0; first < line.keys.size(); first += 24) {
        std::string keys;
        for (std::size_t i = first; i < std::min(first + 24, line.keys.size()); ++i) {
            keys += line.keys[i] + " ";
        }
        key(window, keys);
    }

    int won = 0;
    for (int i = 0; i < 100 && won == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        drelko::testing::MemoryStore saved;
        saved.set(std::string(drelko::session::kSaveKey),
                  stored(data_.path(), "drelko.save.v1").value_or(""));
        const drelko::session::Profile profile = drelko::session::loadProfile(saved);
        const auto* stats = drelko::session::findModeStats(profile, "klondike1");
        won = stats ? stats->won : 0;
    }
    EXPECT_EQ(won, 1) << line.keys.size() << " keys; " << storedRun().dump();
    dealt.program->stop();
}

}  // namespace
