#include "engine/table_key.hpp"

namespace drelko::engine {

std::string exactTableKey(const Piles& piles) {
    // A card is one byte: its id (below 128 in every deck the games use) and its face in the
    // high bit; piles end with a byte no card has.
    constexpr char kPileEnd = '\xff';
    std::string key;
    std::size_t cards = 0;
    for (const Pile& pile : piles) cards += pile.cards.size();
    key.reserve(cards + piles.size());
    for (const Pile& pile : piles) {
        for (const Card& card : pile.cards) {
            key += static_cast<char>((card.id & 0x7f) | (card.up ? 0x80 : 0));
        }
        key += kPileEnd;
    }
    return key;
}

}  // namespace drelko::engine
