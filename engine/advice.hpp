#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/game.hpp"

namespace drelko::engine {

// One step of a winning line as the Klondike solver reports it: press the stock, or move
// `count` cards from pile `from` to pile `to` (kFound: whichever foundation takes the card).
struct SolverStep {
    static constexpr int kFound = -1;
    bool stock = false;
    int from = 0;
    int count = 0;
    int to = kFound;

    friend bool operator==(const SolverStep&, const SolverStep&) = default;
};

// What a hint proposes: a move, a press on the stock, or nothing.
struct Hint {
    enum class Kind : std::uint8_t { None, Stock, Move };
    Kind kind = Kind::None;
    Move move;

    static Hint none() { return {}; }
    static Hint stock() { return {Kind::Stock, {}}; }
    static Hint of(const Move& m) { return {Kind::Move, m}; }
    friend bool operator==(const Hint&, const Hint&) = default;
};

// How a Klondike hint asks a solver for the first step of a winning line; empty: no solver, the
// hint looks ahead one move only.
using SolverHook = std::function<std::optional<SolverStep>(const Game&)>;

// Legal moves, best first (stable by weight), without reversals of the last move and without
// the ones not worth proposing.
std::vector<Move> legalMoves(const Game& game);

// A good move now: in Klondike the solver's step when it finds one, else the first legal move
// leading to a state not seen in this game, else the stock, else nothing. Records the current
// state as seen when nothing was seen yet; otherwise changes nothing.
Hint hint(Game& game, const SolverHook& solver);

// The pile the run starting at card i of pile p should go to, or -1.
int bestTarget(const Game& game, int p, int i);

// Single cards that may go home now, at most one per source pile, in source pile order.
std::vector<Move> autoMoves(const Game& game, bool force = false);

// Whether every card can go home by itself: the stock and waste are empty and every column is
// face up and descending.
bool canFinish(const Game& game);

}  // namespace drelko::engine
