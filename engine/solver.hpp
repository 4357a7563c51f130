#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/advice.hpp"
#include "engine/game.hpp"

namespace drelko::engine {

// What a search found: whether play can go on until no face-down card is left on the table,
// the first step of that line (none when the position has no face-down card already), and how
// many distinct positions had their successors generated (the limit when the search ran out).
struct SearchResult {
    bool ok = false;
    std::optional<SolverStep> step;
    int expanded = 0;
};

inline constexpr int kWinnableLimit = 25000;
inline constexpr int kHintLimit = 15000;
inline constexpr int kNewGameTries = 30;
inline constexpr int kDailyTries = 60;

// Bounded depth-first search from a Klondike position with the given draw count.
SearchResult searchSolution(const Game& game, int limit, int draw);

bool solvable(const Game& game, int limit = kWinnableLimit, int draw = 1);

// The first step of a winning line from the game's position (its own draw count), or none.
// This is the solver the controller's hints ask.
std::optional<SolverStep> solverStep(const Game& game, int limit = kHintLimit);

// The first seed of the sequence seed + r * 1013904223 (mod 2^32), r = 0 .. tries - 1, whose
// Klondike deal the solver proves; the starting seed itself when none is proven.
Seed winnableSeed(Seed seed, int draw, int tries = kNewGameTries);

// The index of the first candidate seed, in order, whose Klondike deal the solver proves (limit
// 25 000). Searches run on two threads when the machine has them; the answer is the same.
std::optional<std::size_t> firstProven(std::span<const std::uint32_t> candidates, int draw);

// The seed of the daily deal for a local date "YYYY-MM-DD": the same on every device.
Seed dailySeed(std::string_view date);

}  // namespace drelko::engine
