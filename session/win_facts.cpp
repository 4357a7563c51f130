/*
 * Tells a fast win by the mode its key resolves to and the game's clock.
 */
#include "session/win_facts.hpp"

namespace drelko::session {

namespace {
constexpr double kFastSeconds = 180;
}  // namespace

bool isFastWin(const WinFacts& facts) {
    const auto mode = engine::modeByKey(facts.key);
    // A key that yields no mode is not fast. The limit is exclusive: 179.9 seconds counts, 180
    // does not.
    return mode && mode->mode == engine::Family::Klondike && facts.time < kFastSeconds;
}

}  // namespace drelko::session
