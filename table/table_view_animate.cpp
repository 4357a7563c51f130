// The moving half of the table: easing, held cards, the cascade, hint and shake timers, and what
// the drawing side needs to paint a frame.
#include <algorithm>
#include <cmath>
#include <utility>

#include "table/card_art.hpp"
#include "table/ease.hpp"
#include "table/table_view.hpp"
#include "table/targets.hpp"

namespace drelko::table {

namespace {

bool sameOwner(const std::weak_ptr<const engine::Game>& a,
               const std::shared_ptr<const engine::Game>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Counts a timer down by dt; it ends when nothing is left.
template <typename State>
void runDown(std::optional<State>& state, double dt) {
    if (!state) return;
    state->t -= dt;
    if (state->t <= 0) state.reset();
}

}  // namespace

void TableView::followGame() {
    if (sameOwner(animated_, g)) return;
    animated_ = g;
    hint.reset();
    shakeState.reset();
    flies.clear();
    trailStamps.clear();
    flyT = 0;
}

void TableView::animate(double dt) {
    followGame();
    pulseMs += dt * 1000;

    if (g) {
        const bool holding = drag && drag->moved;
        const auto held = [&](int id) {
            return holding && std::ranges::find(drag->ids, id) != drag->ids.end();
        };
        for (const PlacedCard& card : targets()) {
            if (held(card.id)) continue;
            const auto [it, fresh] = vis.try_emplace(
                card.id, CardVis{card.place.x, card.place.y, card.place.up ? 1.0 : 0.0});
            if (!fresh) easeToward(it->second, card.place, dt);
        }
        if (holding) {
            const bool column = g->isKind(drag->from, engine::PileKind::Tab);
            const double step = column ? offsets(drag->from).up : 0.0;
            for (std::size_t i = 0; i < drag->ids.size(); ++i) {
                CardVis& v = vis[drag->ids[i]];
                v.x = drag->x;
                v.y = drag->y + static_cast<double>(i) * step;
                v.lift = Lift::Held;
            }
        }
    }

    if (flies.empty()) {
        trail.reset();
        trailStamps.clear();
    } else {
        flyT += dt;
        auto moved = stepCascade(flies, flyT, dt, {W, H, double(cw), double(ch)});
        trailStamps.insert(trailStamps.end(), moved.begin(), moved.end());
    }

    runDown(hint, dt);
    runDown(shakeState, dt);
}

void TableView::shake(std::vector<int> ids) {
    followGame();
    shakeState = ShakeState{std::move(ids), ShakeState::kDuration};
}

void TableView::showHint(const engine::Hint& advice) {
    followGame();
    if (!g || advice.kind == engine::Hint::Kind::None) {
        hint.reset();
        return;
    }
    HintState shown;
    if (advice.kind == engine::Hint::Kind::Stock) {
        if (!g->piles.empty() && !g->piles.front().cards.empty()) {
            shown.ids.push_back(g->piles.front().cards.back().id);
        }
        shown.to = -1;
    } else {
        const engine::Move& m = advice.move;
        if (m.from >= 0 && m.from < static_cast<int>(g->piles.size())) {
            const auto& cards = g->piles[static_cast<std::size_t>(m.from)].cards;
            const auto count =
                std::min(cards.size(), static_cast<std::size_t>(std::max(0, m.count)));
            for (auto it = cards.end() - static_cast<std::ptrdiff_t>(count); it != cards.end();
                 ++it) {
                shown.ids.push_back(it->id);
            }
        }
        shown.to = m.to;
    }
    hint = std::move(shown);
}

void TableView::clearHint() {
    hint.reset();
}

void TableView::startCascade() {
    followGame();
    flies = g ? launchCascade(*g, targets(), uniform) : std::vector<FlyingCard>{};
    flyT = 0;
}

cairo_surface_t* TableView::background() {
    return feltBackground(bg, W, H, dpr, tableTheme);
}

std::vector<DrawnCard> TableView::drawList() const {
    if (!g) return {};
    return drelko::table::drawList(*g, vis, cw, ch, shakeState ? &*shakeState : nullptr,
                                   hint ? &*hint : nullptr);
}

std::optional<RoundRect> TableView::hintRing() const {
    if (!g || !hint || hint->to < 0 || hint->to >= static_cast<int>(slots.size()) ||
        hint->to >= static_cast<int>(g->piles.size())) {
        return std::nullopt;
    }
    const auto& cards = g->piles[static_cast<std::size_t>(hint->to)].cards;
    const Slot& slot = slots[static_cast<std::size_t>(hint->to)];
    double ax = slot.x;
    double ay = slot.y;
    if (!cards.empty()) {
        const TargetMap places = targets();
        if (const CardPlace* place = places.find(cards.back().id)) {
            ax = place->x;
            ay = place->y;
        }
    }
    return RoundRect{ax - 2, ay - 2, cw + 4.0, ch + 4.0, cardRadius(cw)};
}

double TableView::hintOpacity() const {
    return 0.5 + 0.4 * std::sin(pulseMs / 120);
}

std::optional<DealsLeft> TableView::dealsLeft() const {
    if (!g) return std::nullopt;
    return drelko::table::dealsLeft(*g, *this);
}

cairo_surface_t* TableView::paintTrail(const CardArt& art) {
    if (flies.empty() && trailStamps.empty()) return trail.get();
    const int width = std::max(1, static_cast<int>(std::lround(W * dpr)));
    const int height = std::max(1, static_cast<int>(std::lround(H * dpr)));
    if (!trail || cairo_image_surface_get_width(trail.get()) != width ||
        cairo_image_surface_get_height(trail.get()) != height) {
        trail = newImage(width, height);
    }
    if (!trailStamps.empty() && art.w > 0 && art.h > 0) {
        const Context cr = newContext(trail.get());
        cairo_scale(cr.get(), dpr, dpr);
        for (const FlyingCard& copy : trailStamps) {
            cairo_surface_t* face = faceImage(art, copy.suit, copy.rank);
            if (!face) continue;
            cairo_save(cr.get());
            cairo_translate(cr.get(), copy.x, copy.y);
            cairo_scale(cr.get(), cw / static_cast<double>(art.w), ch / static_cast<double>(art.h));
            cairo_set_source_surface(cr.get(), face, 0, 0);
            cairo_paint(cr.get());
            cairo_restore(cr.get());
        }
    }
    trailStamps.clear();
    return trail.get();
}

}  // namespace drelko::table
