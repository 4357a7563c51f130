#pragma once

#include <string>

namespace drelko::hub {

// A look slot of the host game: `table` ("Tables", "table"), `back` ("Card backs", "card back").
struct HubSlot {
    std::string id;
    std::string name;  // heading
    std::string one;   // singular noun used in look names

    bool operator==(const HubSlot&) const = default;
};

}  // namespace drelko::hub
