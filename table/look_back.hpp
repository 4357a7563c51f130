#pragma once

#include <array>
#include <string>

#include "table/colour.hpp"

namespace drelko::table {

// A card back applied by the hub, made from a look's palette and motif.
struct LookBack {
    std::array<Rgb, 2> felt;  // the palette's base and deep
    Rgb accent;               // the palette's accent
    std::string motif;        // drawn in the centre
    Rgb light;                // the colour the motif is drawn in

    bool operator==(const LookBack&) const = default;
};

}  // namespace drelko::table
