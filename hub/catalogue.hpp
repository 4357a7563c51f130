#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hub/hub_slot.hpp"
#include "hub/json_text.hpp"
#include "hub/palette.hpp"
#include "hub/season_file.hpp"

namespace drelko::hub {

// Gem price of a season look or night look, and of a season's effect.
inline constexpr std::int64_t kGemsLeftover = 350;
inline constexpr std::int64_t kGemsEffect = 250;

// The slot of falling effects; it belongs to the hub, not to the host game.
inline constexpr std::string_view kEffectSlot = "fx";
// The supporter sparkle, an effect every player owns.
inline constexpr std::string_view kSupporterSparkle = "fx-supporter";

// One entry of the look catalogue.
struct HubItem {
    std::string id;  // unique in the catalogue
    std::string slot;
    std::string name;
    Palette palette;
    std::string motif;
    std::string style;  // "season", "night", "deluxe", "shop" or "supporter"
    std::optional<std::string> season;
    std::optional<std::int64_t> gems;
    std::optional<std::string> note;

    bool operator==(const HubItem&) const = default;
};

// A look sold in every slot.
struct ShopLook {
    std::string id;
    std::string name;
    std::string motif;
    std::int64_t gems = 0;
    Palette palette;
};

// The four shop looks, in the order the shop lists them.
const std::vector<ShopLook>& shopLooks();

// The colours of supporter items and golden effects.
Palette goldPalette();

// The darker variant of a palette used by night looks.
Palette nightPalette(const Palette& palette);

// The supporter look's id for a host slot: "supporter-" and the slot id.
std::string supporterLookId(std::string_view slot);

// Every look and effect the hub knows, in shop order: per season its looks per slot and its two
// effects, then the shop looks, the supporter looks and the supporter sparkle. Ids are unique:
// a season item whose id repeats a shop or supporter item's, or an earlier item's, is left out.
std::vector<HubItem> buildCatalogue(std::span<const HubSlot> slots,
                                    std::span<const SeasonEntry> seasons);

Json toJson(const HubItem& item);

}  // namespace drelko::hub
