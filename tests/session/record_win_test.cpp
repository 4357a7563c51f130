/*
 * Checks what one win does to a profile. WinFacts describe the finished game, and recordWin turns
 * them into experience, levels, statistics, daily progress and awards, changes the profile in
 * place and returns a WinResult with what to announce. The clock supplies today's date, which is
 * compared with the date of a daily deal. recordWin is given no store, so its caller saves the
 * profile once afterwards.
 */
#include <gtest/gtest.h>

#include "session/awards.hpp"
#include "session/profile_store.hpp"
#include "session/progression.hpp"
#include "session/record_win.hpp"
#include "tests/session/real_store.hpp"
#include "tests/support/manual_clock.hpp"

namespace drelko::session {
namespace {

using Strings = std::vector<std::string>;
using testing::ManualClock;

// The defaults describe a dull win: 400 seconds is too slow for the fast bonus and undo was used,
// so a test gets extra experience or awards only from what it changes itself.
WinFacts win(std::string key, double time = 400, bool usedUndo = true,
             std::optional<std::string> daily = std::nullopt, int score = 1000) {
    return {std::move(key), time, 100, score, usedUndo, std::move(daily)};
}

class RecordWin : public ::testing::Test {
  protected:
    RecordWin() { clock.setLocal(2026, 3, 10); }
    // Successive calls work on the same profile, so streaks, best values and awards build up
    // within a test.
    WinResult record(const WinFacts& facts) { return recordWin(profile, facts, clock); }

    ManualClock clock;
    Profile profile;
};

TEST_F(RecordWin, ExperienceOfAWin) {
    struct Case {
        WinFacts facts;
        bool firstDaily;
        int xp;
    };
    // The sums start from 60 for a win, with 20 for no undo, 30 for a Klondike win under 180
    // seconds and 120 for the first daily win: 60 + 20 + 30 + 120 = 230. In the spider2 row 40 is
    // added to the 60, and in the spider4 row 120 to the 80. Spider and FreeCell get no speed
    // bonus at 100 seconds.
    const Case cases[] = {
        {win("klondike1", 200, true), false, 60},
        {win("klondike1", 200, false), false, 80},
        {win("klondike3", 179.9, true), false, 90},
        {win("klondike3", 180, true), false, 60},  // not under three minutes
        {win("spider1", 100, false), false, 80},
        {win("spider2", 100, true), false, 100},
        {win("spider4", 100, false), false, 200},
        {win("freecell", 100, false), false, 80},
        {win("klondike1", 100, false, "2026-03-10"), true, 230},
        {win("klondike1", 100, false, "2026-03-10"), false, 110},  // the same deal again
    };
    for (const auto& c : cases) {
        EXPECT_EQ(winXp(c.facts, c.firstDaily), c.xp) << c.facts.key << " " << c.facts.time;
    }
}

TEST_F(RecordWin, DailyKlondikeExampleRaisesLevelOneToThree) {
    // With the 230 of this win the total is 330. Level 1 takes 126 and level 2 takes 184, which
    // leaves 20 at level 3.
    profile.xp = 100;
    const auto r = record(win("klondike1", 150, false, "2026-03-10"));
    EXPECT_EQ(r.xp, 230);
    EXPECT_EQ(r.levels, 2);
    EXPECT_EQ(profile.level, 3);
    EXPECT_EQ(profile.xp, 20);
    EXPECT_TRUE(r.daily);
    EXPECT_EQ(r.points, 12);
}

TEST_F(RecordWin, LevelFiftyKeepsGrowingExperience) {
    profile.level = 50;
    profile.xp = 17000;
    const auto r = record(win("freecell"));
    EXPECT_EQ(r.levels, 0);
    EXPECT_EQ(profile.level, 50);
    EXPECT_EQ(profile.xp, 17060);
    // 17060 of the 17080 needed is 9.98 tenths, rounded down to 9.
    EXPECT_EQ(levelTenths(profile), 9);
}

TEST_F(RecordWin, StatisticsAndResult) {
    modeStats(profile, "spider2").played = 3;
    const auto r = record(win("spider2", 321.4, true, std::nullopt, 4200));
    // Bound to the record inside the profile, so the later wins in this test can be read through
    // it.
    const ModeStats& s = *findModeStats(profile, "spider2");
    EXPECT_EQ(s.played, 3);  // counted at the first move, not here
    EXPECT_EQ(s.won, 1);
    EXPECT_EQ(s.streak, 1);
    EXPECT_EQ(s.best, 1);
    EXPECT_EQ(s.bestTime, 321);
    EXPECT_EQ(s.bestScore, 4200);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.key, "spider2");
    // The result keeps the exact time for display, while the statistics store whole seconds.
    EXPECT_DOUBLE_EQ(r.time, 321.4);
    EXPECT_EQ(r.moves, 100);
    EXPECT_EQ(r.score, 4200);
    EXPECT_FALSE(r.daily);
    EXPECT_EQ(r.points, 6);
    EXPECT_TRUE(r.best);

    modeStats(profile, "spider2").streak = 0;  // an abandoned game in between
    record(win("spider2", 500, true, std::nullopt, 3000));
    EXPECT_EQ(s.streak, 1);
    // The new streak of 1 only equals the old best, and a lower score leaves bestScore alone. Best
    // values move only when they are beaten.
    EXPECT_EQ(s.best, 1);
    EXPECT_EQ(s.bestScore, 4200);
    record(win("spider2"));
    EXPECT_EQ(s.streak, 2);
    EXPECT_EQ(s.best, 2);
}

TEST_F(RecordWin, BestTimeComparesTheUnroundedTime) {
    struct Step {
        double time;
        bool best;
        int bestTime;
    };
    // The steps share one profile, so their order matters: each is judged against the rounded time
    // left by the one before. The second win is a best because 250.6 is below the stored 251,
    // although it rounds to 251 again.
    const Step steps[] = {
        {250.5, true, 251},   // the first win is always a best; halves round up
        {250.6, true, 251},   // below 251 unrounded
        {251.0, false, 251},  // equal is no better
        {251.2, false, 251}, {99.5, true, 100},
        {0.4, true, 0},  // rounds to 0, which reads as "none yet"
    };
    for (const auto& step : steps) {
        const auto r = record(win("klondike3", step.time));
        EXPECT_EQ(r.best, step.best) << step.time;
        EXPECT_EQ(modeStats(profile, "klondike3").bestTime, step.bestTime) << step.time;
    }
}

// The result lists new awards in the order of kAwards, while the profile appends them win by win.
// That is why "fast" stands after "noundo" in the profile although the catalogue has it earlier.
TEST_F(RecordWin, AwardsOfOneWinComeInCatalogueOrder) {
    const auto r = record(win("spider4", 900, false));
    EXPECT_EQ(r.newAch, (Strings{"first", "spider", "spider4", "noundo"}));
    EXPECT_EQ(profile.achievements, r.newAch);
    EXPECT_TRUE(record(win("spider4", 900, false)).newAch.empty());  // each award once

    const auto fast = record(win("klondike3", 179, true));
    EXPECT_EQ(fast.newAch, Strings{"fast"});
    EXPECT_EQ(record(win("freecell", 100, true)).newAch, Strings{"freecell"});
    EXPECT_EQ(profile.achievements,
              (Strings{"first", "spider", "spider4", "noundo", "fast", "freecell"}));
}

TEST_F(RecordWin, Streak5NeedsFiveWinsInOneMode) {
    // Five wins in a row, but three in one mode and two in another, so neither streak has reached
    // five. Three more FreeCell wins take that streak from 2 to 5.
    for (const char* key : {"klondike1", "klondike1", "klondike1", "freecell", "freecell"}) {
        record(win(key));
    }
    EXPECT_EQ(profile.achievements, (Strings{"first", "freecell"}));
    record(win("freecell"));
    record(win("freecell"));
    EXPECT_EQ(record(win("freecell")).newAch, Strings{"streak5"});
}

TEST_F(RecordWin, CountedAwards) {
    struct Case {
        const char* award;
        void (*prepare)(Profile&);
        WinFacts facts;
    };
    // Each profile is one win short of its award: 6 + 3 Klondike wins over both draw modes, 6
    // daily wins, and 50 + 49 wins in total.
    const Case cases[] = {
        {"k10",
         [](Profile& p) {
             modeStats(p, "klondike1").won = 6;
             modeStats(p, "klondike3").won = 3;
         },
         win("klondike3")},
        {"daily7",
         [](Profile& p) {
             p.daily.wins = 6;
             p.daily.last = "2026-03-09";
         },
         win("klondike1", 400, true, "2026-03-10")},
        {"wins100",
         [](Profile& p) {
             modeStats(p, "spider1").won = 50;
             modeStats(p, "freecell").won = 49;
         },
         win("spider1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.award);
        Profile p;
        // Awards already held are not reported again, so the result should name just the one under
        // test.
        p.achievements = {"first", "spider", "noundo"};
        c.prepare(p);
        // Copied before recordWin changes p, so that the second run starts from the same state
        // less one win.
        Profile almost = p;
        const auto r = recordWin(p, c.facts, clock);
        EXPECT_EQ(r.newAch, Strings{c.award});
        // One win fewer is not enough.
        if (c.facts.daily) {
            almost.daily.wins -= 1;
        } else {
            modeStats(almost, c.facts.key).won -= 1;
        }
        EXPECT_TRUE(recordWin(almost, c.facts, clock).newAch.empty());
    }
}

TEST_F(RecordWin, WinFactsOfAGame) {
    engine::Game game(engine::Family::Klondike, 1, 77);
    // Turning the stock is the one move that facts.moves reports below.
    ASSERT_TRUE(game.stock());
    game.tick(12.25);
    game.daily = "2026-03-10";
    const WinFacts facts = winFacts(game, "klondike1", true);
    EXPECT_EQ(facts.key, "klondike1");
    EXPECT_DOUBLE_EQ(facts.time, game.time);
    EXPECT_EQ(facts.moves, 1);
    // The score handed on is the one finalScore() works out for the game at its end.
    EXPECT_EQ(facts.score, game.finalScore());
    EXPECT_TRUE(facts.usedUndo);
    EXPECT_EQ(facts.daily, "2026-03-10");
}

TEST_F(RecordWin, OneSaveAfterTheWinKeepsEverything) {
    testing::RealStore real;
    const auto r = record(win("klondike1", 150, false, "2026-03-10"));
    ASSERT_TRUE(saveProfile(real.store, profile));
    const Profile loaded = loadProfile(real.store);
    EXPECT_EQ(loaded, profile);
    EXPECT_EQ(loaded.achievements, r.newAch);
    EXPECT_EQ(loaded.daily.last, "2026-03-10");
    EXPECT_EQ(findModeStats(loaded, "klondike1")->bestTime, 150);
}

TEST(Awards, Catalogue) {
    ASSERT_EQ(kAwards.size(), 10u);
    EXPECT_EQ(kAwards[0].id, "first");
    EXPECT_EQ(kAwards[0].name, "First win");
    EXPECT_EQ(kAwards[9].id, "wins100");
    EXPECT_EQ(kAwards[9].desc, "Win 100 games.");
    std::vector<std::string_view> ids;
    // These ids are what profiles store in their achievements, so renaming one would cut it off
    // from records already saved. Their order is also the order in which a win announces its
    // awards.
    for (const auto& a : kAwards) ids.push_back(a.id);
    EXPECT_EQ(
        ids, (std::vector<std::string_view>{"first", "k10", "spider", "spider4", "freecell", "fast",
                                            "noundo", "streak5", "daily7", "wins100"}));
}

}  // namespace
}  // namespace drelko::session
