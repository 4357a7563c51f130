/*
 * Searches a Klondike position depth first for a line of play that turns up every face-down card,
 * and reports the first step of that line. search turns the Game into a Position, pops positions
 * off a stack, drops those whose keyOf text was seen before, and pushes whatever successors
 * returns. A card code holds the suit in code / 16 and the rank in code % 16, and the last element
 * of a pile vector is its top card. Successors are built on their own copies, so no step ever has
 * to be taken back.
 */
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/solver.hpp"
#include "engine/solver_state.hpp"

namespace drelko::engine::reference {

// The search written the plain way: a stack of full position copies and a set of signature texts.
// Slow, and obviously what the rules say; the fast search must agree with it on every deal.
struct Position {
    // Highest rank already home per suit, 0 for none; the index is the suit part of a card code.
    int found[4] = {0, 0, 0, 0};
    std::vector<int> down[7];
    std::vector<int> up[7];
    std::vector<int> stock;
    std::vector<int> waste;
};

inline Position fromGame(const Game& g) {
    const SolverState s = solverState(g);
    Position p;
    for (int i = 0; i < 4; ++i) p.found[i] = s.found[static_cast<std::size_t>(i)];
    for (std::size_t c = 0; c < 7; ++c) {
        for (std::size_t k = 0; k < s.down[c].size; ++k) p.down[c].push_back(s.down[c][k]);
        for (std::size_t k = 0; k < s.up[c].size; ++k) p.up[c].push_back(s.up[c][k]);
    }
    for (std::size_t k = 0; k < s.stock.size; ++k) p.stock.push_back(s.stock[k]);
    for (std::size_t k = 0; k < s.waste.size; ++k) p.waste.push_back(s.waste[k]);
    return p;
}

// Sizes are enough for the down piles and the stock: down cards leave only from the end, and
// playing from the waste keeps the order of the rest. The up runs and the waste need their codes.
// A fresh deal starts with 0000|0123456|.
inline std::string keyOf(const Position& p) {
    std::string out;
    for (int h : p.found) out += std::to_string(h);
    out += '|';
    for (const auto& d : p.down) out += std::to_string(d.size());
    out += '|';
    for (int c = 0; c < 7; ++c) {
        if (c) out += '/';
        for (std::size_t k = 0; k < p.up[c].size(); ++k) {
            if (k) out += ',';
            out += std::to_string(p.up[c][k]);
        }
    }
    out += '|' + std::to_string(p.stock.size()) + ':';
    for (std::size_t k = 0; k < p.waste.size(); ++k) {
        if (k) out += ',';
        out += std::to_string(p.waste[k]);
    }
    return out;
}

struct Next {
    Position pos;
    SolverStep step;
};

inline bool red(int code) {
    return code / 16 == 1 || code / 16 == 2;
}
// Code 28 (suit 1, rank 12) fits on code 13 (suit 0, rank 13): 12 + 1 == 13 and the colours
// differ. An empty run takes rank 13 only.
inline bool fits(int card, const Position& p, int c) {
    if (p.up[c].empty()) return card % 16 == 13;
    const int top = p.up[c].back();
    return card % 16 + 1 == top % 16 && red(card) != red(top);
}
inline bool home(const Position& p, int card) {
    return p.found[card / 16] == card % 16 - 1;
}
// Must follow every removal from a column, or a run would stay empty above face-down cards.
inline void expose(Position& p, int c) {
    if (p.up[c].empty() && !p.down[c].empty()) {
        p.up[c].push_back(p.down[c].back());
        p.down[c].pop_back();
    }
}

// The order of the results matters: search tries them in this order, so it decides which first
// step is reported.
inline std::vector<Next> successors(const Position& p, int draw) {
    std::vector<Next> out;
    for (int c = 0; c < 7; ++c) {
        if (p.up[c].empty() || !home(p, p.up[c].back())) continue;
        Position q = p;
        q.found[q.up[c].back() / 16]++;
        q.up[c].pop_back();
        expose(q, c);
        out.push_back({q, {false, 6 + c, 1, SolverStep::kFound}});
    }
    if (!p.waste.empty() && home(p, p.waste.back())) {
        Position q = p;
        q.found[q.waste.back() / 16]++;
        q.waste.pop_back();
        out.push_back({q, {false, 1, 1, SolverStep::kFound}});
    }
    for (int t = 0; t < 7; ++t) {
        for (std::size_t n = 0; n < p.up[t].size(); ++n) {
            const int first = p.up[t][n];
            // A king already at the base of a bare column gains nothing by moving.
            if (n == 0 && !(!p.down[t].empty() || first % 16 != 13)) continue;
            // A run is split only when the card this uncovers can go home at once.
            if (n > 0 && !home(p, p.up[t][n - 1])) continue;
            for (int a = 0; a < 7; ++a) {
                if (a == t || !fits(first, p, a)) continue;
                if (p.up[a].empty() && !p.down[a].empty()) continue;
                const bool empty = p.up[a].empty() && p.down[a].empty();
                if (empty && n == 0 && p.down[t].empty()) continue;
                Position q = p;
                q.up[a].insert(q.up[a].end(), q.up[t].begin() + static_cast<long>(n),
                               q.up[t].end());
                q.up[t].resize(n);
                expose(q, t);
                out.push_back({q, {false, 6 + t, static_cast<int>(p.up[t].size() - n), 6 + a}});
                // Empty columns are interchangeable, so one is enough. Only a king gets here, and
                // a king fits on no occupied column, so the break loses no other target.
                if (empty) break;
            }
        }
    }
    if (!p.waste.empty()) {
        const int x = p.waste.back();
        for (int n = 0; n < 7; ++n) {
            if (!fits(x, p, n) || !(!p.up[n].empty() || p.down[n].empty())) continue;
            Position q = p;
            q.waste.pop_back();
            q.up[n].push_back(x);
            out.push_back({q, {false, 1, 1, 6 + n}});
            if (p.up[n].empty()) break;
        }
    }
    if (!p.stock.empty()) {
        Position q = p;
        for (int i = 0; i < draw && !q.stock.empty(); ++i) {
            q.waste.push_back(q.stock.back());
            q.stock.pop_back();
        }
        out.push_back({q, {true, 0, 0, SolverStep::kFound}});
    } else if (!p.waste.empty()) {
        Position q = p;
        // Reversed, so the first card drawn is on top of the stock again.
        q.stock.assign(q.waste.rbegin(), q.waste.rend());
        q.waste.clear();
        out.push_back({q, {true, 0, 0, SolverStep::kFound}});
    }
    return out;
}

inline SearchResult search(const Game& g, int limit, int draw) {
    struct Entry {
        Position pos;
        std::optional<SolverStep> first;
    };
    std::vector<Entry> stack{{fromGame(g), std::nullopt}};
    std::unordered_set<std::string> visited;
    int counter = 0;
    while (!stack.empty()) {
        Entry e = std::move(stack.back());
        stack.pop_back();
        bool anyDown = false;
        for (const auto& d : e.pos.down) anyDown = anyDown || !d.empty();
        // Tested before the visited check and the limit, so a solved position is not counted. If
        // the start has no face-down cards, the step is empty.
        if (!anyDown) return {true, e.first, counter};
        if (!visited.insert(keyOf(e.pos)).second) continue;
        // Counts distinct positions only; passing the limit reports the limit itself, not limit +
        // 1.
        if (++counter > limit) return {false, std::nullopt, limit};
        std::vector<Next> next = successors(e.pos, draw);
        // Pushed in reverse so that the first successor is popped first. Later steps keep the
        // first step of their line.
        for (auto it = next.rbegin(); it != next.rend(); ++it) {
            stack.push_back({std::move(it->pos), e.first ? e.first : std::optional(it->step)});
        }
    }
    return {false, std::nullopt, counter};
}

}  // namespace drelko::engine::reference
