#pragma once

#include "hub/panel_content.hpp"

namespace drelko::hub {

class Hub;

// Each builds its content afresh from the hub's current state.
MenuBar buildMenuBar(const Hub& hub);
Panel buildDailyPanel(const Hub& hub);
// The season's track, or the narrow "Seasons" panel while no season runs.
Panel buildSeasonPanel(const Hub& hub);
Panel buildShopPanel(const Hub& hub);

// "<n> day" or "<n> days".
std::string daysText(int n);

}  // namespace drelko::hub
