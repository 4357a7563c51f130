#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "session/profile.hpp"
#include "session/win_facts.hpp"

namespace drelko::session {

struct Award {
    std::string_view id;
    std::string_view name;
    std::string_view desc;
};

// The award catalogue, in the order awards are tested and listed.
inline constexpr std::array<Award, 10> kAwards = {{
    {"first", "First win", "Win any game."},
    {"k10", "Klondike regular", "Win 10 Klondike games."},
    {"spider", "Web weaver", "Win a game of Spider."},
    {"spider4", "Arachnid master", "Win Spider with 4 suits."},
    {"freecell", "Free spirit", "Win a game of FreeCell."},
    {"fast", "Quick hands", "Win Klondike in under 3 minutes."},
    {"noundo", "No regrets", "Win without using undo."},
    {"streak5", "On a roll", "Win 5 games in a row."},
    {"daily7", "Daily devotion", "Win 7 daily deals."},
    {"wins100", "Card shark", "Win 100 games."},
}};

// Whether the win described by `facts` earns award `id`, judged on a profile whose statistics
// and daily record already include the win.
bool awardEarned(std::string_view id, const Profile& profile, const WinFacts& facts);

// Tests every award in catalogue order; each one earned and not held yet is appended to the
// profile's achievements. Returns the new ones, in catalogue order.
std::vector<std::string> grantAwards(Profile& profile, const WinFacts& facts);

}  // namespace drelko::session
