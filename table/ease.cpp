#include "table/ease.hpp"

#include <algorithm>
#include <cmath>

namespace drelko::table {

namespace {

constexpr double kSnap = 0.5;
constexpr double kGlideDistance = 4;
constexpr double kTurnRate = 9;  // per second
// A turn this close to done is done: the card's drawn width is then within a fifth of a pixel
// of its full width, and without the snap the turn would creep on for ever in ever smaller
// steps (each one a redraw) instead of ending.
constexpr double kTurnSnap = 0.001;

double approach(double from, double to, double k) {
    const double next = from + (to - from) * k;
    return std::abs(to - next) < kSnap ? to : next;
}

}  // namespace

double easeFactor(double dt) {
    return 1 - std::pow(0.0005, dt);
}

void easeToward(CardVis& vis, const CardPlace& place, double dt) {
    const double k = easeFactor(dt);
    vis.x = approach(vis.x, place.x, k);
    vis.y = approach(vis.y, place.y, k);
    const double face = place.up ? 1.0 : 0.0;
    vis.up += (face - vis.up) * std::min(1.0, kTurnRate * dt);
    if (std::abs(face - vis.up) < kTurnSnap) vis.up = face;
    const double away = std::abs(place.x - vis.x) + std::abs(place.y - vis.y);
    vis.lift = away > kGlideDistance ? Lift::Gliding : Lift::Resting;
}

}  // namespace drelko::table
