#pragma once

#include <string>

#include "engine/card.hpp"
#include "engine/game.hpp"

namespace drelko::engine {

// A pile as "id,id,...", face-down cards marked "d" (unless the caller asks for bare ids).
inline std::string tableText(const Pile& pile, bool markDown = true) {
    std::string out;
    for (const Card& c : pile.cards) {
        if (!out.empty()) out += ',';
        out += std::to_string(c.id);
        if (markDown && !c.up) out += 'd';
    }
    return out;
}

// A card by rank and suit letter ("AD", "10C", "KH") with its single-deck id.
inline Card cardOf(const std::string& name, bool up = true) {
    const std::string rankText = name.substr(0, name.size() - 1);
    const char suitLetter = name.back();
    const int suit = suitLetter == 'S' ? 0 : suitLetter == 'H' ? 1 : suitLetter == 'D' ? 2 : 3;
    int rank = 0;
    if (rankText == "A")
        rank = 1;
    else if (rankText == "J")
        rank = 11;
    else if (rankText == "Q")
        rank = 12;
    else if (rankText == "K")
        rank = 13;
    else
        rank = std::stoi(rankText);
    Card c;
    c.id = static_cast<std::uint8_t>(suit * 13 + rank - 1);
    c.suit = static_cast<std::uint8_t>(suit);
    c.rank = static_cast<std::uint8_t>(rank);
    c.up = up;
    return c;
}

}  // namespace drelko::engine

namespace drelko::engine {

// A game of the family whose piles are all emptied and then given the listed cards (bottom
// first), for rule tests that need one particular table.
inline Game tableOf(Family family, int variant,
                    std::initializer_list<std::pair<int, std::vector<Card>>> piles) {
    Game g(family, variant, 1);
    for (Pile& p : g.piles) p.cards.clear();
    for (const auto& [index, cards] : piles) g.piles[static_cast<std::size_t>(index)].cards = cards;
    return g;
}

inline std::vector<Card> cardsOf(std::initializer_list<const char*> names, bool up = true) {
    std::vector<Card> out;
    for (const char* n : names) out.push_back(cardOf(n, up));
    return out;
}

// The foundation of one suit built from the Ace up to `height`.
inline std::vector<Card> foundationOf(char suit, int height) {
    static const char* kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K"};
    std::vector<Card> out;
    for (int r = 0; r < height; ++r) out.push_back(cardOf(std::string(kRanks[r]) + suit));
    return out;
}

}  // namespace drelko::engine
