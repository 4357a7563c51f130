#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hub/calendar.hpp"
#include "hub/hub_slot.hpp"
#include "hub/json_text.hpp"
#include "hub/reward.hpp"

namespace drelko::hub {

// Season points of tiers 1 to 10 on a window of 45 days or more.
inline constexpr std::array<std::int64_t, 10> kTrackBasePoints = {10,  25,  45,  70,  100,
                                                                  135, 175, 220, 270, 330};

struct TrackTier {
    std::int64_t pts = 0;  // season points needed
    Reward free;
    std::optional<Reward> premium;

    bool operator==(const TrackTier&) const = default;
};

// The base points scaled by the window's length: days / 45, kept within 0.25 and 1, each tier
// rounded (halves up) and at least 1.
std::array<std::int64_t, 10> trackPoints(int windowDays);

// The season's ten tiers for the host's slots. Currency rewards are the host's coins when it has
// a coin name, else a tenth as many gems. A host without slots gets no track.
std::vector<TrackTier> buildTrack(const ActiveSeason& active, std::span<const HubSlot> slots,
                                  const std::optional<std::string>& coinName);

Json toJson(const TrackTier& tier);

}  // namespace drelko::hub
