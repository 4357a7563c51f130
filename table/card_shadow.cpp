/*
 * Picks the shadow offsets and strengths for a card by its lift state.
 */
#include "table/card_shadow.hpp"

#include <array>

namespace drelko::table {

std::span<const CardShadow> cardShadows(Lift lift) {
    // Static storage keeps the arrays alive behind the returned span.
    static constexpr std::array<CardShadow, 2> lifted = {CardShadow{6, 10, 0.18},
                                                         CardShadow{3, 5, 0.22}};
    static constexpr std::array<CardShadow, 1> resting = {CardShadow{0.5, 1.5, 0.16}};
    if (lift == Lift::Resting) return resting;
    return lifted;
}

}  // namespace drelko::table
