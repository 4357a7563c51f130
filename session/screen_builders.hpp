#pragma once

#include <string>
#include <string_view>

#include "session/profile.hpp"
#include "session/record_win.hpp"
#include "session/screen_content.hpp"

namespace drelko::session {

// Each screen built afresh from the profile. The builders only read; the statistics screens
// create the missing statistics records of the in-memory profile, as `modeStats` does.

// The level pill's figures, as the top bars show them.
TopBar levelBar(const Profile& profile, bool backButton);

// `won` of `played` as a whole percentage, halves up; `played` is taken as at least 1.
int winPercent(int won, int played);

// `saved` is the Continue label ("" without a saved run); `today` today's date key.
ScreenContent menuScreen(const Profile& profile, std::string_view saved, std::string_view today);
ScreenContent modesScreen(Profile& profile);
ScreenContent statsScreen(Profile& profile);
ScreenContent themesScreen(const Profile& profile);
// `resetArmed`: the reset button has been pressed once.
ScreenContent settingsScreen(const Profile& profile, bool resetArmed);
ScreenContent gameMenuScreen();
ScreenContent resultsScreen(Profile& profile, const WinResult& result);
ScreenContent howToPlayScreen();

// The texts the screens share with their tests.
inline constexpr std::string_view kPromiseLine = "Free to play. Fair to play. No ads, ever.";
inline constexpr std::string_view kResetLabel = "Reset all progress";
inline constexpr std::string_view kResetArmedLabel = "Tap again to erase everything";
inline constexpr std::string_view kVersionLine = "drelko v0.3.0";

}  // namespace drelko::session
