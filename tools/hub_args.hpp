#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "hub/hub_slot.hpp"
#include "hub/season_file.hpp"
#include "tools/command.hpp"
#include "tools/date_arg.hpp"

namespace drelko::tools {

// The look slots this game gives the hub: tables and card backs.
std::vector<hub::HubSlot> gameSlots();

// The arguments of the hub commands: positional ones and an optional "--calendar FILE".
struct HubArgs {
    std::vector<std::string_view> positional;
    std::optional<hub::SeasonFile> calendar;  // read from FILE when given
};

// Reads the arguments and the calendar file, or prints why not and returns none.
std::optional<HubArgs> readHubArgs(std::span<const std::string_view> args, CommandIo io);

}  // namespace drelko::tools
