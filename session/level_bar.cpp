#include "session/progression.hpp"
#include "session/screen_builders.hpp"

namespace drelko::session {

TopBar levelBar(const Profile& profile, bool backButton) {
    TopBar bar;
    bar.backButton = backButton;
    bar.levelPill = true;
    bar.level = profile.level;
    bar.tenths = levelTenths(profile);
    return bar;
}

int winPercent(int won, int played) {
    const long long total = played < 1 ? 1 : played;
    const long long wins = won < 0 ? 0 : won;
    // Halves up, in whole numbers: no binary fraction can tip 12.5 the wrong way.
    return static_cast<int>((wins * 200 + total) / (total * 2));
}

}  // namespace drelko::session
