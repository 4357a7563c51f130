#pragma once

#include <cstdint>
#include <string>

#include "hub/json_text.hpp"

namespace drelko::hub {

// One reward: gems, the host game's own coins, or a look or effect by item id.
struct Reward {
    enum class Kind { Gems, Coins, Item };

    Kind kind = Kind::Gems;
    std::int64_t amount = 0;  // gems or coins
    std::string item;         // item id

    static Reward gems(std::int64_t n) { return {Kind::Gems, n, {}}; }
    static Reward coins(std::int64_t n) { return {Kind::Coins, n, {}}; }
    static Reward itemId(std::string id) { return {Kind::Item, 0, std::move(id)}; }

    bool operator==(const Reward&) const = default;
};

// {"gems":n}, {"coins":n} or {"item":id}.
Json toJson(const Reward& reward);

}  // namespace drelko::hub
