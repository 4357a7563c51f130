#include "engine/table_key.hpp"
#include "session/controller.hpp"
#include "session/pile_description.hpp"
#include "session/toast_texts.hpp"

namespace drelko::session {

using engine::Verdict;

engine::Verdict Controller::verdictNow() const {
    if (!game_) return Verdict::Unknown;
    const auto known = known_.find(engine::exactTableKey(game_->piles));
    return known == known_.end() ? Verdict::Unknown : known->second;
}

std::optional<std::uint64_t> Controller::offerToast() const {
    if (!offer_) return std::nullopt;
    return offer_->toast;
}

void Controller::forgetVerdicts() {
    verdicts_.cancel();
    known_.clear();
    askedKey_.clear();
    tableChanged_ = true;
    lostSaid_ = false;
    offerMade_ = false;
    withdrawOffer();
}

void Controller::withdrawOffer() {
    if (!offer_) return;
    toasts_.remove(offer_->toast);
    offer_.reset();
}

void Controller::watchVerdict() {
    for (const VerdictAnswer& answer : verdicts_.take()) heed(answer);
    // Spider has no search that can say a game is lost; saying nothing beats guessing.
    if (!game_ || ended_ || game_->won || game_->mode == engine::Family::Spider) return;
    // The table settles once the automatic moves after a change are done.
    if (!tableChanged_ || !autoQuiet_ || autoAll_) return;
    tableChanged_ = false;
    std::string key = engine::exactTableKey(game_->piles);
    if (key == askedKey_) return;
    askedKey_ = std::move(key);
    // An offer made on another table would undo to the wrong place.
    if (offer_ && offer_->key != askedKey_) withdrawOffer();
    verdicts_.ask(gameSerial_, *game_, known_);
}

void Controller::heed(const VerdictAnswer& answer) {
    if (answer.serial != gameSerial_ || !game_) return;
    for (const auto& [key, verdict] : answer.learned) known_.insert_or_assign(key, verdict);
    if (answer.kind == VerdictAnswer::Kind::Verdict && answer.verdict != Verdict::Unknown) {
        known_.insert_or_assign(answer.key, answer.verdict);
    }
    // Said about a table since left behind, the answer is only remembered.
    if (ended_ || answer.key != engine::exactTableKey(game_->piles)) return;
    if (answer.kind == VerdictAnswer::Kind::Verdict) {
        if (answer.verdict == Verdict::Winnable) {
            lostSaid_ = false;
            offerMade_ = false;
        } else if (answer.verdict == Verdict::Lost && !lostSaid_) {
            lostSaid_ = true;
            toast(kLostToast);
        }
        return;
    }
    if (!answer.undoSteps || offerMade_) return;
    offerMade_ = true;
    withdrawOffer();
    const int steps = *answer.undoSteps;
    const std::string text = undoBackOffer(steps);
    offer_ = Offer{answer.key, steps, toasts_.push(text, now(), true)};
    news_ = text + ". Press U.";
}

bool Controller::undoToWinningLine() {
    if (!offer_ || !game_) return false;
    const Offer offer = *offer_;
    withdrawOffer();
    if (offer.key != engine::exactTableKey(game_->piles)) return false;
    // The table goes back under a held run: it goes back first.
    cursor_.putBack();
    int undone = 0;
    while (undone < offer.steps && game_->undo()) ++undone;
    if (undone == 0) return false;
    news_ = undone == 1 ? std::string(kUndone)
                        : "Took back the last " + std::to_string(undone) + " moves";
    usedUndo_ = true;
    sound_.play("flip");
    after();
    return true;
}

}  // namespace drelko::session
