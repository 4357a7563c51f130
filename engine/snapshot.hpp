#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/game.hpp"

namespace drelko::engine {

// The game as a stored record: family, deal, table, counters and the newest part of the undo
// history.
nlohmann::ordered_json snapshot(const Game& game);

// A game rebuilt from a snapshot record, or none when the record does not describe a possible
// table of its family. Never throws.
std::optional<Game> restore(const nlohmann::ordered_json& record);
std::optional<Game> restore(std::string_view snapshotText);
inline std::optional<Game> restore(const std::string& snapshotText) {
    return restore(std::string_view(snapshotText));
}

}  // namespace drelko::engine
