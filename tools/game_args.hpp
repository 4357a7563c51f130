#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/game.hpp"
#include "tools/command.hpp"

namespace drelko::tools {

// Builds the fresh deal named by MODE_KEY SEED, or prints why not and returns none.
std::optional<engine::Game> dealFromArgs(std::string_view modeKey, std::string_view seed,
                                         CommandIo io);

}  // namespace drelko::tools
