#pragma once

#include <vector>

#include "engine/game.hpp"
#include "engine/rng.hpp"

namespace drelko::engine {

// Every move the rules allow on the table, found by brute force (independent of move advice).
inline std::vector<Move> allLegalMoves(const Game& g) {
    std::vector<Move> out;
    const int n = static_cast<int>(g.piles.size());
    for (int from = 0; from < n; ++from) {
        const int size = static_cast<int>(g.piles[static_cast<std::size_t>(from)].cards.size());
        for (int count = 1; count <= size; ++count) {
            // A run that cannot be picked stays unpickable when it grows downwards.
            if (!g.canPick(from, size - count)) break;
            for (int to = 0; to < n; ++to) {
                if (g.canDrop(from, count, to)) out.push_back({from, count, to});
            }
        }
    }
    return out;
}

// One random recorded action: a legal move, or the stock when no move is chosen.
inline bool randomAction(Game& g, Rng& rng) {
    const std::vector<Move> moves = allLegalMoves(g);
    if (!moves.empty() && (rng.next() < 0.8 || g.mode == Family::FreeCell)) {
        return g.move(
            moves[static_cast<std::size_t>(rng.next() * static_cast<double>(moves.size()))]);
    }
    return g.stock();
}

}  // namespace drelko::engine
