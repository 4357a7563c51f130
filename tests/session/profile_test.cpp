/*
 * Checks how a profile travels between the Profile struct, its JSON text and the store. Most tests
 * plant a text under kSaveKey, let loadProfile merge it over the defaults, and compare the result
 * with defaultProfile() or with single fields; others go on through saveProfile and load again, so
 * that a field lost or changed on the way shows up. RealStore gives a fresh SQLite store for each
 * object built, while MemoryStore serves where the raw record is planted directly or writes have
 * to fail. Damaged text is copied to kBadSaveKey by the load itself, before a save can replace it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "session/profile.hpp"
#include "session/profile_store.hpp"
#include "session/saved_run.hpp"
#include "tests/session/real_store.hpp"
#include "tests/support/memory_store.hpp"

namespace drelko::session {
namespace {

using nlohmann::ordered_json;
using testing::MemoryStore;
using testing::RealStore;

// The exact text, because ordered_json writes keys in the order they were added and dump() adds no
// spaces. Adding, renaming or moving a field in profileJson breaks the comparison, even when the
// values stay the same.
constexpr const char* kDefaultText =
    R"({"v":1,"level":1,"xp":0,"stats":{},"achievements":[],)"
    R"("daily":{"last":"","wins":0,"streak":0,"days":[]},"table":"green","back":"kavoru",)"
    R"("lastMode":"klondike1","settings":{"sound":true,"music":false,"winnable":true,)"
    R"("autoFound":true,"leftHand":false}})";

TEST(Profile, FirstStartIsTheDefaultProfile) {
    RealStore real;
    const Profile p = loadProfile(real.store);
    EXPECT_EQ(p, defaultProfile());
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.xp, 0);
    EXPECT_EQ(p.table, "green");
    EXPECT_EQ(p.back, "kavoru");
    EXPECT_EQ(p.lastMode, "klondike1");
    EXPECT_TRUE(p.settings.sound);
    EXPECT_FALSE(p.settings.music);
    EXPECT_TRUE(p.settings.winnable);
    EXPECT_TRUE(p.settings.autoFound);
    EXPECT_FALSE(p.settings.leftHand);
    EXPECT_TRUE(p.stats.empty());
    EXPECT_TRUE(p.achievements.empty());
    EXPECT_EQ(profileJson(p).dump(), kDefaultText);
}

// An unreadable profile gives the defaults, and its text is kept aside before the next save
// replaces it: a person can still look at what was there.
TEST(Profile, DamagedTextGivesTheDefaultProfileAndIsKeptAside) {
    // The brackets are balanced, so this is well-formed JSON that is refused for its depth. The
    // level of 7 in front must not get through: the load gives the complete default profile, not a
    // half-read one.
    const std::string deep =
        "{\"level\":7,\"future\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // Also well-formed, with 2 << 20 = 2,097,152 characters in one string, so here the size is
    // what makes the load fall back to the defaults.
    const std::string huge = "{\"level\":7,\"note\":\"" + std::string(2 << 20, 'x') + "\"}";
    // The first two texts do not parse. The next five parse, but their root is not an object,
    // which counts as damage just the same.
    for (const std::string& text :
         {std::string("not json"), std::string("{\"level\":"), std::string("[1,2]"),
          std::string("42"), std::string("\"text\""), std::string("null"), std::string("true"),
          deep, huge}) {
        SCOPED_TRACE(text.substr(0, 40));
        RealStore real;
        // Each text gets its own store, since a copy already lying under kBadSaveKey would push
        // the next one to another key.
        ASSERT_TRUE(real.store.set(kSaveKey, text));
        Profile p = loadProfile(real.store);
        EXPECT_EQ(p, defaultProfile());
        // Checked before any save, which shows that loadProfile makes the copy. If saving did it,
        // a game that ends before its first save would leave no copy.
        EXPECT_EQ(real.store.get(kBadSaveKey), text);
        p.level = 4;
        ASSERT_TRUE(saveProfile(real.store, p));
        EXPECT_EQ(loadProfile(real.store).level, 4);
        EXPECT_EQ(real.store.get(kBadSaveKey), text) << "kept after the save";
    }
    // An empty record is nothing to keep; a second damaged text goes beside the first.
    RealStore real;
    ASSERT_TRUE(real.store.set(kSaveKey, ""));
    EXPECT_EQ(loadProfile(real.store), defaultProfile());
    EXPECT_FALSE(real.store.get(kBadSaveKey));
    ASSERT_TRUE(real.store.set(kSaveKey, "first"));
    loadProfile(real.store);
    // Loading the same damaged text twice must not keep it twice. After this call and the load of
    // "second", the copies are "first" under the plain key and "second" under the key ending in 2,
    // and nothing ends in 3.
    loadProfile(real.store);
    ASSERT_TRUE(real.store.set(kSaveKey, "second"));
    loadProfile(real.store);
    EXPECT_EQ(real.store.get(kBadSaveKey), "first");
    EXPECT_EQ(real.store.get(std::string(kBadSaveKey) + "2"), "second");
    EXPECT_FALSE(real.store.get(std::string(kBadSaveKey) + "3"));
}

// Each field is judged by itself, so one bad value does not cost the others. A missing field or
// one of the wrong kind takes its default. A level of 51 also falls back to 1 instead of being cut
// to the top level of 50, whereas counts that are too large are cut to their limit.
TEST(Profile, PartialRecordsAreMergedOverTheDefaults) {
    struct Case {
        const char* stored;
        // A plain function pointer is enough because the lambdas below capture nothing. They
        // return void, which the ASSERT macros need, and a failed ASSERT leaves the lambda, not
        // the loop over the cases.
        void (*check)(const Profile&);
    };
    const Case cases[] = {
        // Settings without `music`: music off, the other stored settings kept.
        {R"({"settings":{"sound":false,"winnable":false,"leftHand":true}})",
         [](const Profile& p) {
             EXPECT_FALSE(p.settings.music);
             EXPECT_FALSE(p.settings.sound);
             EXPECT_FALSE(p.settings.winnable);
             EXPECT_TRUE(p.settings.autoFound);
             EXPECT_TRUE(p.settings.leftHand);
         }},
        {R"({"level":12,"xp":40,"table":"plum","lastMode":"spider2"})",
         [](const Profile& p) {
             EXPECT_EQ(p.level, 12);
             EXPECT_EQ(p.xp, 40);
             EXPECT_EQ(p.table, "plum");
             EXPECT_EQ(p.back, "kavoru");
             EXPECT_EQ(p.lastMode, "spider2");
             EXPECT_EQ(p.settings, Settings{});
         }},
        {R"({"daily":{"streak":3}})",
         [](const Profile& p) {
             EXPECT_EQ(p.daily.streak, 3);
             EXPECT_EQ(p.daily.last, "");
             EXPECT_EQ(p.daily.wins, 0);
             EXPECT_TRUE(p.daily.days.empty());
         }},
        // Statistics are taken as stored; a field this version always writes defaults to 0.
        {R"({"stats":{"freecell":{"played":4,"won":2},"klondike1":{"played":1,"won":0,)"
         R"("streak":0,"best":3,"bestTime":95,"bestScore":4100}}})",
         [](const Profile& p) {
             ASSERT_EQ(p.stats.size(), 2u);
             EXPECT_EQ(p.stats[0].first, "freecell");
             EXPECT_EQ(p.stats[0].second.played, 4);
             EXPECT_EQ(p.stats[0].second.won, 2);
             EXPECT_EQ(p.stats[0].second.bestTime, 0);
             EXPECT_EQ(p.stats[1].first, "klondike1");
             EXPECT_EQ(p.stats[1].second.bestTime, 95);
             EXPECT_EQ(p.stats[1].second.bestScore, 4100);
         }},
        // A field holding something of the wrong kind keeps its default.
        {R"({"level":"7","xp":-5,"table":3,"settings":{"sound":"off"},"achievements":{},)"
         R"("daily":{"wins":1.5,"days":"2026-01-01"},"stats":[1]})",
         [](const Profile& p) { EXPECT_EQ(p, defaultProfile()); }},
        {R"({"level":51})", [](const Profile& p) { EXPECT_EQ(p.level, 1); }},
        // Counts past the range keep their largest value rather than going back to zero.
        {R"({"xp":9007199254740993,"daily":{"wins":99999999999,"streak":18446744073709551615},)"
         R"("stats":{"freecell":{"played":1000000001,"won":-1}}})",
         [](const Profile& p) {
             // The stored 9007199254740993 is 2^53 + 1, one past the limit, so it comes back as
             // 2^53. The daily streak of 18446744073709551615 is 2^64 - 1, which does not fit a
             // signed 64-bit integer and still has to end at the upper limit, not turn negative.
             EXPECT_EQ(p.xp, std::int64_t{1} << 53);
             EXPECT_EQ(p.daily.wins, 1'000'000'000);
             EXPECT_EQ(p.daily.streak, 1'000'000'000);
             ASSERT_EQ(p.stats.size(), 1u);
             EXPECT_EQ(p.stats[0].second.played, 1'000'000'000);
             EXPECT_EQ(p.stats[0].second.won, 0);
         }},
        {R"({"achievements":["first",7,"fast","first"]})",
         [](const Profile& p) {
             // The number is skipped and the second "first" dropped, while the remaining ids keep
             // the order in which they were stored.
             EXPECT_EQ(p.achievements, (std::vector<std::string>{"first", "fast"}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MemoryStore store;
        store.data[std::string(kSaveKey)] = c.stored;
        c.check(loadProfile(store));
    }
}

// Fields this code does not know survive a load and a save at each level of the record: in a
// mode's statistics, in the daily part, in the settings and at the root. Known fields are written
// first in their fixed order and the unknown ones follow, so "medals" comes after bestScore and
// "zeta" ends the text.
TEST(Profile, UnknownFieldsAreKeptAndWrittenBack) {
    RealStore real;
    const std::string stored =
        R"({"future":{"a":[1,2]},"v":3,"level":5,"stats":{"spider8":{"won":2,"medals":1}},)"
        R"("daily":{"last":"2026-03-01","best":9},"settings":{"volume":0.5,"music":true},)"
        R"("zeta":"z"})";
    ASSERT_TRUE(real.store.set(kSaveKey, stored));
    Profile p = loadProfile(real.store);
    EXPECT_EQ(p.v, 3);  // not examined, kept
    EXPECT_EQ(totalWins(p), 2);
    p.xp = 10;
    ASSERT_TRUE(saveProfile(real.store, p));
    EXPECT_EQ(*real.store.get(kSaveKey),
              R"({"v":3,"level":5,"xp":10,)"
              R"("stats":{"spider8":{"played":0,"won":2,"streak":0,"best":0,"bestTime":0,)"
              R"("bestScore":0,"medals":1}},"achievements":[],)"
              R"("daily":{"last":"2026-03-01","wins":0,"streak":0,"days":[],"best":9},)"
              R"("table":"green","back":"kavoru","lastMode":"klondike1",)"
              R"("settings":{"sound":true,"music":true,"winnable":true,"autoFound":true,)"
              R"("leftHand":false,"volume":0.5},"future":{"a":[1,2]},"zeta":"z"})");
    EXPECT_EQ(loadProfile(real.store), p);
}

TEST(Profile, ModeStatsAreCreatedOnFirstUseAndCountedInTotalWins) {
    Profile p;
    EXPECT_EQ(findModeStats(p, "spider2"), nullptr);
    ModeStats& s = modeStats(p, "spider2");
    EXPECT_EQ(s, ModeStats{});
    // Written through the reference before the next mode is created; from then on the record is
    // looked up again by its key.
    s.won = 3;
    modeStats(p, "freecell").won = 4;
    EXPECT_EQ(modeStats(p, "spider2").won, 3);  // the same record again
    ASSERT_NE(findModeStats(p, "freecell"), nullptr);
    EXPECT_EQ(p.stats.size(), 2u);
    EXPECT_EQ(p.stats[0].first, "spider2");  // in the order first touched
    EXPECT_EQ(totalWins(p), 7);

    RealStore real;
    ASSERT_TRUE(saveProfile(real.store, p));
    EXPECT_EQ(loadProfile(real.store), p);
}

TEST(Profile, StoreThatFailsLeavesTheRecordAsItWas) {
    MemoryStore store;
    Profile p;
    p.level = 9;
    ASSERT_TRUE(saveProfile(store, p));
    store.failWrites = true;
    p.level = 10;
    // The in-memory profile already says 10 here, so the caller learns from the false result alone
    // that the store still holds 9.
    EXPECT_FALSE(saveProfile(store, p));
    EXPECT_EQ(loadProfile(store).level, 9);
}

TEST(Profile, ResetOverwritesTheSameRecordAndLeavesTheSavedRunAlone) {
    RealStore real;
    Profile p;
    p.level = 20;
    p.achievements = {"first"};
    modeStats(p, "klondike1").won = 5;
    p.settings.music = true;
    // Unlike a save, which carries unknown fields along, a reset has to drop them too, or the
    // comparison with defaultProfile() below would fail.
    p.extra["future"] = 1;
    ASSERT_TRUE(saveProfile(real.store, p));
    ASSERT_TRUE(real.store.set(kRunKey, "{\"key\":\"klondike1\"}"));
    ASSERT_TRUE(real.store.set("kavoru.zq.drelko", "{\"gems\":5}"));

    // The reset must assign into the same object. Code that holds a reference would otherwise go
    // on showing the old progress.
    Profile& held = p;  // what the screens hold
    EXPECT_TRUE(resetProfile(real.store, p));
    EXPECT_EQ(held, defaultProfile());
    EXPECT_EQ(loadProfile(real.store), defaultProfile());
    EXPECT_EQ(real.store.get(kRunKey), "{\"key\":\"klondike1\"}");
    EXPECT_EQ(real.store.get("kavoru.zq.drelko"), "{\"gems\":5}");
}

}  // namespace
}  // namespace drelko::session
