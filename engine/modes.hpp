#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace drelko::engine {

enum class Family : std::uint8_t { Klondike, Spider, FreeCell };

std::string_view familyName(Family family);
std::optional<Family> familyByName(std::string_view name);

// Whether `variant` is one the family is played with (draw 1/3, 1/2/4 suits, 0 for FreeCell).
bool isValidVariant(Family family, int variant);

struct ModeEntry {
    std::string_view key;
    Family mode;
    int variant;
    std::string_view name;
    std::string_view sub;
    std::string_view desc;
};

// The six modes, in menu order.
extern const std::array<ModeEntry, 6> kModes;

std::optional<ModeEntry> modeByKey(std::string_view key);

// The catalogue key of a family and variant ("klondike3", "freecell"), if it has one.
std::optional<std::string_view> modeKey(Family family, int variant);

// Where each kind of pile sits in a family's pile list. Every kind occupies one contiguous
// block, which lets `idx` and `tabs` answer without building lists.
struct PileLayout {
    int stock = -1;  // -1: the family has none
    int waste = -1;
    int foundFirst = 0;
    int foundCount = 0;
    int cellFirst = 0;
    int cellCount = 0;
    int tabFirst = 0;
    int tabCount = 0;
    int total = 0;
};

const PileLayout& pileLayout(Family family);

}  // namespace drelko::engine
