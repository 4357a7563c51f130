#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/game.hpp"

namespace drelko::engine {

// A card as the solver sees it: suit * 16 + rank.
using CardCode = std::uint8_t;

constexpr CardCode cardCode(const Card& c) {
    return static_cast<CardCode>(c.suit * 16 + c.rank);
}
constexpr int codeSuit(CardCode c) {
    return c >> 4;
}
constexpr int codeRank(CardCode c) {
    return c & 15;
}
constexpr bool codeIsRed(CardCode c) {
    return codeSuit(c) == 1 || codeSuit(c) == 2;
}

// A list of card codes with room for a whole deck, bottom first; no heap.
struct CodeList {
    std::array<CardCode, 52> codes{};
    std::uint8_t size = 0;

    bool empty() const { return size == 0; }
    CardCode back() const { return codes[size - 1u]; }
    CardCode operator[](std::size_t i) const { return codes[i]; }
    void push(CardCode c) { codes[size++] = c; }
    CardCode pop() { return codes[--size]; }
};

// The Klondike position the solver searches: foundation heights by suit, each column's
// face-down and face-up cards, the stock and the waste (bottom first, last = top).
struct SolverState {
    std::array<std::uint8_t, 4> found{};
    std::array<CodeList, 7> down{};
    std::array<CodeList, 7> up{};
    CodeList stock;
    CodeList waste;
};

SolverState solverState(const Game& game);

// The position's signature text, e.g. "0000|0123456|39/33/17/52/10/44/37|24:" for a fresh deal.
std::string solverKey(const SolverState& state);

}  // namespace drelko::engine
