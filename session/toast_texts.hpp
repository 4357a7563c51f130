#pragma once

#include <string_view>

namespace drelko::session {

inline constexpr std::string_view kShufflingToast = "Shuffling a winnable deal\u2026";
inline constexpr std::string_view kFirstGameTip =
    "Drag a card, or tap it to send it to the best spot.";
inline constexpr std::string_view kNoMovesToast = "No moves left. Try undo, or a new deal.";
inline constexpr std::string_view kNeedFillToast =
    "Fill every empty column before dealing a new row.";

}  // namespace drelko::session
