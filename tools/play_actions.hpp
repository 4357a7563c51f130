#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/advice.hpp"
#include "engine/game.hpp"

namespace drelko::tools {

// What one play action answers: a JSON line, or an error text printed as {"error": ...}.
using ActionResult = std::variant<nlohmann::ordered_json, std::string>;

struct PlayAction {
    std::string_view name;
    // `solver` is what hints ask in Klondike; empty: hints look one move ahead only.
    ActionResult (*run)(engine::Game& game, const nlohmann::ordered_json& action,
                        const engine::SolverHook& solver);
};

// The actions of `drelko-cli play`; adding one is a function and a row in the table.
std::span<const PlayAction> playActions();

// The state line printed after an action that may change the game; empties the event queue.
nlohmann::ordered_json stateLine(engine::Game& game, bool ok);

// Reads an integer field of any size, or none for anything else (a fraction, text, a float
// such as 2.0). Integers past the 64-bit signed range come back as its largest value.
std::optional<std::int64_t> integerField(const nlohmann::ordered_json& action, const char* name);

}  // namespace drelko::tools
