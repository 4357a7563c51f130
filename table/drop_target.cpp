#include "table/drop_target.hpp"

#include <algorithm>
#include <cmath>

#include "table/targets.hpp"

namespace drelko::table {

int dropTarget(const engine::Game& game, const TableGeometry& geo, double x, double y) {
    // The point of the held card that has to be over a pile.
    const double px = x + geo.cw / 2.0;
    const double py = y + geo.ch / 3.0;

    int best = -1;
    double bestDistance = 0;
    const int slots =
        std::min(static_cast<int>(geo.slots.size()), static_cast<int>(game.piles.size()));
    for (int p = 0; p < slots; ++p) {
        const Slot& s = geo.slots[static_cast<std::size_t>(p)];
        const bool column = game.piles[static_cast<std::size_t>(p)].kind == engine::PileKind::Tab;
        // Columns take a run over their whole height, other piles over one card and half a card
        // above it; every box reaches one gap beyond both sides.
        const double lower = s.y + (column ? std::max(static_cast<double>(geo.ch), s.h) : geo.ch);
        const bool inside = px >= s.x - geo.gap && px <= s.x + geo.cw + geo.gap &&
                            py >= s.y - 0.5 * geo.ch && py <= lower;
        if (!inside) continue;

        // Nearest by the held card's corner to the pile's top card, or to the empty slot.
        const auto places = pilePlaces(game, geo, p);
        const double ax = places.empty() ? s.x : places.back().x;
        const double ay = places.empty() ? s.y : places.back().y;
        const double distance = std::hypot(x - ax, y - ay);
        if (best < 0 || distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace drelko::table
