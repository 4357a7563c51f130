#pragma once

#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "session/profile.hpp"
#include "session/win_facts.hpp"

namespace drelko::session {

// What the results screen shows after a win.
struct WinResult {
    bool won = true;
    std::string key;  // mode key
    double time = 0;  // seconds
    int moves = 0;
    int score = 0;
    int xp = 0;                       // experience awarded for this win
    int levels = 0;                   // levels gained by it
    bool daily = false;               // the game was a daily deal
    std::vector<std::string> newAch;  // awards earned by this win, in catalogue order
    bool best = false;                // a new best time for the mode
    int points = 0;                   // season points the win hands to the hub
};

// The experience a win earns. `firstDailyWin` is the first win of its date's daily deal.
int winXp(const WinFacts& facts, bool firstDailyWin);

// The whole bookkeeping of a win on the in-memory profile, in this order: the mode's statistics
// (won, streak, best streak, best time, best score), the daily record (a daily deal whose date
// differs from the last daily win; yesterday is the day before the clock's current date), the
// experience and the levels, then the awards. The caller saves the profile once afterwards.
WinResult recordWin(Profile& profile, const WinFacts& facts, platform::Clock& clock);

}  // namespace drelko::session
