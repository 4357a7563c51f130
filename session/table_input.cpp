#include <cmath>
#include <vector>

#include "engine/advice.hpp"
#include "session/controller.hpp"

namespace drelko::session {

namespace {

// The ids of card `at` of pile `pile` and every card above it.
std::vector<int> runIds(const engine::Game& game, int pile, int at) {
    std::vector<int> ids;
    const auto& cards = game.piles[static_cast<std::size_t>(pile)].cards;
    for (std::size_t i = static_cast<std::size_t>(at); i < cards.size(); ++i) {
        ids.push_back(cards[i].id);
    }
    return ids;
}

}  // namespace

bool Controller::press(double x, double y) {
    if (!game_ || ended_) return false;
    sound_.unlock();
    const std::optional<table::HitResult> hit = view_.hit(x, y);
    if (!hit) return false;

    if (game_->isKind(hit->pile, engine::PileKind::Stock)) {
        playerActs();
        if (!game_->stock() && game_->mode == engine::Family::Klondike) sound_.play("nope");
        // A Spider deal refused for an empty column shows its toast at once.
        after();
        return false;
    }
    if (hit->at < 0 || !game_->canPick(hit->pile, hit->at)) {
        // Only a face-up card shakes; empty slots and face-down cards give no feedback.
        const auto& cards = game_->piles[static_cast<std::size_t>(hit->pile)].cards;
        if (hit->at >= 0 && cards[static_cast<std::size_t>(hit->at)].up) {
            view_.shake(runIds(*game_, hit->pile, hit->at));
        }
        return false;
    }
    view_.startDrag(hit->pile, hit->at, x, y);
    return true;
}

void Controller::pointerMove(double x, double y) {
    auto& drag = view_.drag();
    if (!drag) return;
    if (!drag->moved && std::hypot(x - drag->sx, y - drag->sy) < kDragThreshold) return;
    drag->moved = true;
    drag->x = x - drag->dx;
    drag->y = y - drag->dy;
}

void Controller::endDrag() {
    auto& held = view_.drag();
    if (!held || !game_) {
        held.reset();
        return;
    }
    const table::DragState drag = *held;
    held.reset();
    playerActs();

    const auto& source = game_->piles[static_cast<std::size_t>(drag.from)].cards;
    const int count = static_cast<int>(source.size()) - drag.at;
    if (drag.moved) {
        const int target = view_.dropTarget(drag.x, drag.y);
        if (target >= 0 && game_->move({drag.from, count, target})) {
            after();
        } else {
            // The cards glide back to their places; no shake.
            sound_.play("nope");
        }
        return;
    }
    const int target = engine::bestTarget(*game_, drag.from, drag.at);
    if (target >= 0 && game_->move({drag.from, count, target})) {
        after();
    } else {
        view_.shake(drag.ids);
        sound_.play("nope");
    }
}

}  // namespace drelko::session
