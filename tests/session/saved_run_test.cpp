/*
 * Checks the record of an unfinished game that the menu offers to continue. storeRun writes the
 * mode key, two flags and an engine snapshot under kRunKey; readRun parses this, checks it against
 * the clock and the rules of the engine, and returns both the record and a playable game;
 * savedLabel makes the menu text from the same record. A record that cannot be used gives no run
 * and an empty label but stays in the store, and clearRun is what removes it.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/snapshot.hpp"
#include "session/saved_run.hpp"
#include "tests/engine/table_text.hpp"
#include "tests/session/real_store.hpp"
#include "tests/support/manual_clock.hpp"
#include "tests/support/memory_store.hpp"

namespace drelko::session {
namespace {

using engine::Family;
using engine::Game;
using nlohmann::ordered_json;
using testing::ManualClock;
using testing::RealStore;

// One recorded action: the stock where there is one, else a card into a free cell.
void act(Game& g) {
    // Succeeds in Klondike and Spider. FreeCell has no stock, so it goes on to the move below,
    // which fills the first free cell; the FreeCell games in these tests therefore make a single
    // action.
    if (g.stock()) return;
    ASSERT_TRUE(g.move(
        {g.pileRange(engine::PileKind::Tab).first, 1, g.pileRange(engine::PileKind::Cell).first}));
}

// The fixed seed makes the deal the same on each run, so a failure can be repeated.
Game played(Family family, int variant, int actions, std::uint64_t seed = 5) {
    Game g(family, variant, seed);
    for (int i = 0; i < actions; ++i) act(g);
    return g;
}

class SavedRunTest : public ::testing::Test {
  protected:
    // The date decides whether a daily run is still valid, and the evening hour leaves room to
    // step past midnight.
    SavedRunTest() { clock.setLocal(2026, 3, 10, 20, 0); }

    ManualClock clock;
    RealStore real;
    // Refers to real.store and so is declared after real. The tests use the store through its
    // general interface.
    platform::KeyValueStore& store = real.store;
};

TEST_F(SavedRunTest, StoredRunReadsBackWithItsGame) {
    Game g = played(Family::Spider, 2, 3);
    g.tick(42.5);
    ASSERT_TRUE(storeRun(store, "spider2", true, true, g));
    const auto run = readRun(store, clock);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->run.key, "spider2");
    EXPECT_TRUE(run->run.usedUndo);
    EXPECT_TRUE(run->run.counted);
    EXPECT_EQ(run->run.snap, engine::snapshot(g));
    // The JSON coming back unchanged is not enough: the game rebuilt from it must give the same
    // snapshot again.
    EXPECT_EQ(engine::snapshot(run->game), engine::snapshot(g));
    EXPECT_DOUBLE_EQ(run->game.time, 42.5);

    const auto text = store.get(kRunKey);
    ASSERT_TRUE(text);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test. It pins the order of the keys and the version inside the snapshot.
    EXPECT_EQ(text->rfind(R"({"key":"spider2","usedUndo":true,"counted":true,"snap":{"v":1,)", 0),
              0u);
}

TEST_F(SavedRunTest, OnlyAnUnwonGameWithMovesIsStored) {
    EXPECT_FALSE(storeRun(store, "klondike1", false, false, Game(Family::Klondike, 1, 9)));
    EXPECT_EQ(store.get(kRunKey), std::nullopt);  // abandoned before its first move: nothing

    Game won = played(Family::Klondike, 3, 2);
    // Set by hand on a game that has moves, so that the won flag is the one reason for storeRun to
    // refuse it.
    won.won = true;
    EXPECT_FALSE(storeRun(store, "klondike3", false, true, won));
    EXPECT_EQ(store.get(kRunKey), std::nullopt);

    EXPECT_TRUE(storeRun(store, "freecell", false, true, played(Family::FreeCell, 0, 1)));
    EXPECT_TRUE(store.get(kRunKey));
}

TEST_F(SavedRunTest, InvalidRecordsAreIgnoredAndLeftInTheStore) {
    // A valid record from which most cases below are made with a single change, so a refusal can
    // be put down to that change. The end of the test stores it unchanged and reads it, which
    // proves that the base itself is accepted.
    const ordered_json good = [] {
        ordered_json r;
        r["key"] = "klondike1";
        r["usedUndo"] = false;
        r["counted"] = true;
        r["snap"] = engine::snapshot(played(Family::Klondike, 1, 2));
        return r;
    }();
    const auto with = [&](auto change) {
        // Works on a copy, so no change leaks into the next case.
        ordered_json r = good;
        change(r);
        return r.dump();
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "{\"key\":"},
        {"not an object", "[1]"},
        {"no snap", with([](ordered_json& r) { r.erase("snap"); })},
        {"snap of version 2", with([](ordered_json& r) { r["snap"]["v"] = 2; })},
        {"unknown mode key", with([](ordered_json& r) { r["key"] = "klondike2"; })},
        {"no key", with([](ordered_json& r) { r.erase("key"); })},
        {"stale daily run", with([](ordered_json& r) { r["snap"]["daily"] = "2026-03-09"; })},
        {"daily run of tomorrow", with([](ordered_json& r) { r["snap"]["daily"] = "2026-03-11"; })},
        {"table that cannot be",
         with([](ordered_json& r) { r["snap"]["piles"][0]["cards"] = ordered_json::array(); })},
        {"key of another mode than the game", with([](ordered_json& r) { r["key"] = "spider2"; })},
        {"moves at the int limit", with([](ordered_json& r) { r["snap"]["moves"] = 2147483647; })},
        {"score that overflows the win",
         with([](ordered_json& r) { r["snap"]["score"] = 2147483647; })},
        {"marked won on an unfinished table",
         with([](ordered_json& r) { r["snap"]["won"] = true; })},
        {"a won game", with([](ordered_json& r) {
             // Builds a finished table: four foundations up to the king, 4 * 13 = 52 cards. The
             // moves are set as well, so the run is not refused for having none.
             engine::Game won = engine::tableOf(Family::Klondike, 1,
                                                {{2, engine::foundationOf('S', 13)},
                                                 {3, engine::foundationOf('H', 13)},
                                                 {4, engine::foundationOf('D', 13)},
                                                 {5, engine::foundationOf('C', 13)}});
             won.moves = 120;
             r["snap"] = engine::snapshot(won);
             r["snap"]["won"] = true;
             // The engine accepts this snapshot, so the refusal has to come from readRun, which
             // does not offer a finished game for continuing.
             ASSERT_TRUE(engine::restore(r["snap"])) << "a won game's own snapshot";
         })},
        {"history entry nested too deep", with([](ordered_json& r) {
             r["snap"]["hist"] =
                 ordered_json::array({std::string(100000, '[') + std::string(100000, ']')});
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store.set(kRunKey, c.text));
        // A run whose history breaks is still a run: the history is cut where it breaks.
        if (std::string_view(c.name) == "history entry nested too deep") {
            // The table and the run's own fields are intact here, so losing the undo history is
            // better than losing the game.
            const auto run = readRun(store, clock);
            ASSERT_TRUE(run);
            EXPECT_TRUE(run->game.history.empty());
            continue;
        }
        EXPECT_FALSE(readRun(store, clock));
        // The label follows the same checks as readRun. Otherwise the menu could offer a Continue
        // that then fails.
        EXPECT_EQ(savedLabel(store, clock), "");
        EXPECT_EQ(store.get(kRunKey), c.text);  // not removed
    }
    ASSERT_TRUE(store.set(kRunKey, good.dump()));
    EXPECT_TRUE(readRun(store, clock));
}

TEST_F(SavedRunTest, MissingFlagsReadAsFalse) {
    ordered_json r;
    r["key"] = "klondike3";
    r["snap"] = engine::snapshot(played(Family::Klondike, 3, 1));
    ASSERT_TRUE(store.set(kRunKey, r.dump()));
    const auto run = readRun(store, clock);
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->run.usedUndo);
    EXPECT_FALSE(run->run.counted);
}

// The date lies in the snapshot and is compared with the local date at the time of reading. Five
// minutes past midnight is enough to end the offer, though the record itself remains. For a daily
// run the label says "Daily deal" in place of the mode.
TEST_F(SavedRunTest, DailyRunIsValidOnItsOwnDateOnly) {
    Game g = played(Family::Klondike, 1, 4);
    g.daily = "2026-03-10";
    ASSERT_TRUE(storeRun(store, "klondike1", false, true, g));
    EXPECT_EQ(savedLabel(store, clock), "Daily deal \u00b7 4 moves");
    clock.setLocal(2026, 3, 11, 0, 5);  // past midnight: the menu offers no Continue
    EXPECT_FALSE(readRun(store, clock));
    EXPECT_EQ(savedLabel(store, clock), "");
    EXPECT_TRUE(store.get(kRunKey));
}

TEST_F(SavedRunTest, ContinueLabel) {
    struct Case {
        const char* key;
        Family family;
        int variant;
        int actions;
        const char* label;
    };
    // Twelve actions go past the eight draws that empty a 24-card Klondike stock three at a time,
    // so turning the waste over counts as a move as well.
    const Case cases[] = {
        {"klondike1", Family::Klondike, 1, 1, "Klondike Draw 1 \u00b7 1 moves"},
        {"klondike3", Family::Klondike, 3, 12, "Klondike Draw 3 \u00b7 12 moves"},
        {"spider4", Family::Spider, 4, 2, "Spider 4 suits \u00b7 2 moves"},
        {"freecell", Family::FreeCell, 0, 1, "FreeCell Classic \u00b7 1 moves"},
    };
    for (const auto& c : cases) {
        // Each call replaces the run of the case before, as there is one key for the saved run
        // whatever the mode.
        ASSERT_TRUE(storeRun(store, c.key, false, true, played(c.family, c.variant, c.actions)));
        EXPECT_EQ(savedLabel(store, clock), c.label);
    }
}

TEST_F(SavedRunTest, ClearRunRemovesTheRecord) {
    ASSERT_TRUE(storeRun(store, "klondike1", false, true, played(Family::Klondike, 1, 1)));
    EXPECT_TRUE(clearRun(store));
    EXPECT_EQ(store.get(kRunKey), std::nullopt);
    EXPECT_EQ(savedLabel(store, clock), "");
    EXPECT_TRUE(clearRun(store));  // nothing to remove is no failure
}

TEST(SavedRun, StoreFailuresChangeNothing) {
    testing::MemoryStore store;
    // No date is set because the run is not a daily one, so the day plays no part in its checks.
    ManualClock clock;
    ASSERT_TRUE(storeRun(store, "klondike1", false, true, played(Family::Klondike, 1, 1)));
    const auto before = store.data;
    store.failWrites = true;
    // Three actions instead of one, so that a write that got through would show both in the data
    // and in the label.
    EXPECT_FALSE(storeRun(store, "klondike1", false, true, played(Family::Klondike, 1, 3)));
    EXPECT_FALSE(clearRun(store));
    EXPECT_EQ(store.data, before);
    EXPECT_EQ(savedLabel(store, clock), "Klondike Draw 1 \u00b7 1 moves");
}

}  // namespace
}  // namespace drelko::session
