#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace drelko::engine {

// One playing card. The id is the card's place in the unshuffled deck
// (deck * 52 + nominal suit * 13 + rank - 1) and stays with the card for the whole game.
struct Card {
    std::uint8_t id = 0;
    std::uint8_t suit = 0;  // 0 spades, 1 hearts, 2 diamonds, 3 clubs
    std::uint8_t rank = 1;  // 1 Ace ... 13 King
    bool up = false;

    friend bool operator==(const Card&, const Card&) = default;
};

constexpr bool isRed(const Card& c) {
    return c.suit == 1 || c.suit == 2;
}

enum class PileKind : std::uint8_t { Stock, Waste, Found, Cell, Tab };

std::string_view pileKindName(PileKind kind);
std::optional<PileKind> pileKindByName(std::string_view name);

struct Pile {
    PileKind kind = PileKind::Tab;
    std::vector<Card> cards;  // bottom first; back() is the top card

    friend bool operator==(const Pile&, const Pile&) = default;
};

using Piles = std::vector<Pile>;

// Cards taken from the top of pile `from` onto pile `to`.
struct Move {
    int from = 0;
    int count = 1;
    int to = 0;

    friend bool operator==(const Move&, const Move&) = default;
};

}  // namespace drelko::engine
