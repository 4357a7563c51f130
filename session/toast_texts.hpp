#pragma once

#include <string>
#include <string_view>

namespace drelko::session {

inline constexpr std::string_view kShufflingToast = "Shuffling a winnable deal\u2026";
inline constexpr std::string_view kFirstGameTip =
    "Drag a card, or tap it to send it to the best spot.";
inline constexpr std::string_view kNoMovesToast = "No moves left. Try undo, or a new deal.";
inline constexpr std::string_view kLostToast = "No way to win from here.";
inline constexpr std::string_view kLostHintToast =
    "No way to win from here. Try undo, or a new deal.";
// The offer that comes with a lost position when the undo history holds a winnable one.
inline std::string undoBackOffer(int steps) {
    return "Undo " + std::to_string(steps) + (steps == 1 ? " move" : " moves") +
           " to get back on a winning line";
}
inline constexpr std::string_view kNeedFillToast =
    "Fill every empty column before dealing a new row.";

}  // namespace drelko::session
