#pragma once

#include <cstdint>

#include "session/profile.hpp"

namespace drelko::session {

inline constexpr int kMaxLevel = 50;

// Experience handed out for a win.
struct XpRewards {
    int win = 60;
    int daily = 120;     // the first win of a date's daily deal
    int fastBonus = 30;  // Klondike won in under three minutes
    int noUndo = 20;
};
inline constexpr XpRewards kXpRewards{};

// The experience needed to go from `level` to the next: 80 + 40 L + 6 L².
constexpr std::int64_t xpForLevel(int level) {
    const std::int64_t l = level;
    return 80 + 40 * l + 6 * l * l;
}

// Adds experience and raises the level while the experience covers the next step (never past
// kMaxLevel; at the top the experience keeps growing). Returns the number of levels gained.
int addXp(Profile& profile, std::int64_t amount);

// Filled tenths of the level bar, 0 to 10.
int levelTenths(const Profile& profile);

// Whether a table felt or card back that opens at `unlockLevel` can be chosen.
bool isUnlocked(const Profile& profile, int unlockLevel);

}  // namespace drelko::session
