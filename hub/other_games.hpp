#pragma once

#include <string_view>
#include <vector>

#include "hub/panel_content.hpp"

namespace drelko::hub {

// The maker's games, shown under a results screen.
const std::vector<OtherGame>& makerGames();

// Up to four of `games` other than `game`, rotating with the date: with L the others and s the
// date's eight digits (YYYYMMDD) modulo L's length, entries s, s + 3, s + 6 and s + 9 (modulo the
// length), each once.
std::vector<OtherGame> pickOtherGames(const std::vector<OtherGame>& games, std::string_view game,
                                      std::string_view dayKey);

}  // namespace drelko::hub
