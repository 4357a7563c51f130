#include "session/hud_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/modes.hpp"

namespace drelko::session {
namespace {

// Whole seconds of a time; anything that is not a finite time at or after zero counts as zero.
std::int64_t wholeSeconds(double seconds) {
    // Far beyond any game's length, but well inside the range of the integer.
    constexpr double kLongest = 1e15;
    if (!std::isfinite(seconds) || !(seconds > 0)) return 0;
    return static_cast<std::int64_t>(std::floor(std::min(seconds, kLongest)));
}

}  // namespace

std::string formatTime(double seconds) {
    const std::int64_t whole = wholeSeconds(seconds);
    const std::int64_t secs = whole % 60;
    std::string out = std::to_string(whole / 60);
    out += ':';
    out += static_cast<char>('0' + secs / 10);
    out += static_cast<char>('0' + secs % 10);
    return out;
}

std::string hudKey(const engine::Game& game, bool finish) {
    std::string key = std::to_string(wholeSeconds(game.time));
    key += '|';
    key += std::to_string(game.moves);
    key += '|';
    key += std::to_string(game.finalScore());
    key += game.history.empty() ? "|0" : "|1";
    key += finish ? "|1" : "|0";
    return key;
}

std::string hudTitle(const engine::Game& game, std::string_view modeKey) {
    if (game.daily) return "Daily deal";
    const auto mode = engine::modeByKey(modeKey);
    if (!mode) return "";
    return std::string(mode->name) + " \u00b7 " + std::string(mode->sub);
}

}  // namespace drelko::session
