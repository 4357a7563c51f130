/*
 * Checks the arithmetic of levels and experience: what a level needs, how addXp spends it over
 * several levels, how full the level bar is, which unlock levels are open and what the basic
 * rewards are. The tables share their numbers, as both addXp and levelTenths work from the need
 * given by xpForLevel.
 */
#include <gtest/gtest.h>

#include "session/progression.hpp"

namespace drelko::session {
namespace {

TEST(Progression, ExperienceCurve) {
    // The pairs fit 80 + 40 * level + 6 * level * level: level 3 gives 80 + 120 + 54 = 254.
    const std::pair<int, std::int64_t> cases[] = {{1, 126}, {2, 184},   {3, 254},    {4, 336},
                                                  {5, 430}, {10, 1080}, {49, 16446}, {50, 17080}};
    for (const auto& [level, need] : cases) EXPECT_EQ(xpForLevel(level), need) << level;
}

TEST(Progression, AddXpRaisesLevelsAndCarriesTheRest) {
    struct Case {
        int level;
        std::int64_t xp;
        std::int64_t amount;
        int gained;
        int levelAfter;
        std::int64_t xpAfter;
    };
    const Case cases[] = {
        {1, 0, 60, 0, 1, 60},
        {1, 66, 60, 1, 2, 0},       // exactly the need
        {1, 100, 230, 2, 3, 20},    // the daily-win example: 330 - 126 - 184
        {4, 300, 2000, 4, 8, 344},  // 2300 - 336 - 430 - 536 - 654
        {49, 16000, 1000, 1, 50, 554},
        {50, 1000, 500, 0, 50, 1500},  // the top level keeps the experience growing
        {50, 17080, 230, 0, 50, 17310},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " xp " << c.xp << " +" << c.amount);
        Profile p;
        p.level = c.level;
        p.xp = c.xp;
        EXPECT_EQ(addXp(p, c.amount), c.gained);
        EXPECT_EQ(p.level, c.levelAfter);
        EXPECT_EQ(p.xp, c.xpAfter);
    }
}

// The share is rounded down: 125 of 126 gives 1250 / 126 = 9, not 10. At level 50 the experience
// can pass the need, so the value stops at 10.
TEST(Progression, LevelBarTenths) {
    struct Case {
        int level;
        std::int64_t xp;
        int tenths;
    };
    const Case cases[] = {
        {1, 0, 0},   {1, 12, 0},     {1, 13, 1},      {1, 125, 9},
        {3, 127, 5}, {50, 17079, 9}, {50, 17080, 10}, {50, 999999, 10},
    };
    for (const auto& c : cases) {
        Profile p;
        p.level = c.level;
        p.xp = c.xp;
        EXPECT_EQ(levelTenths(p), c.tenths) << c.level << " " << c.xp;
    }
}

TEST(Progression, UnlocksFollowTheLevel) {
    Profile p;
    p.level = 5;
    // An unlock level equal to the player's own level is already open.
    for (int unlock : {1, 2, 4, 5}) EXPECT_TRUE(isUnlocked(p, unlock)) << unlock;
    for (int unlock : {6, 8, 20}) EXPECT_FALSE(isUnlocked(p, unlock)) << unlock;
}

TEST(Progression, Rewards) {
    EXPECT_EQ(kXpRewards.win, 60);
    EXPECT_EQ(kXpRewards.daily, 120);
    EXPECT_EQ(kXpRewards.fastBonus, 30);
    EXPECT_EQ(kXpRewards.noUndo, 20);
}

}  // namespace
}  // namespace drelko::session
