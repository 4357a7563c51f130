#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "table/colour.hpp"

namespace drelko::table {

// One table felt or card back.
struct ThemeEntry {
    std::string id;           // unique within its catalogue; what the profile stores
    std::string name;         // display name
    int level = 0;            // the player level from which it can be chosen
    std::array<Rgb, 2> felt;  // lighter, darker: the felt, or the field of a back
    Rgb accent;               // hint marks on a table; lattice and centre disc on a back

    bool operator==(const ThemeEntry&) const = default;
};

// The table felts in display order; the first ("green") is the default and the fallback.
std::span<const ThemeEntry> tableFelts();

// The card backs in display order; the first ("kavoru") is the default and the fallback.
std::span<const ThemeEntry> cardBacks();

// The row with that id, or none.
const ThemeEntry* findTheme(std::span<const ThemeEntry> catalogue, std::string_view id);

}  // namespace drelko::table
