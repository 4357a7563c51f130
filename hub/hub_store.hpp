#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hub/hub_record.hpp"
#include "hub/hub_slot.hpp"
#include "hub/reward.hpp"
#include "hub/track.hpp"
#include "platform/clock.hpp"
#include "platform/key_value_store.hpp"

namespace drelko::hub {

// A reward of the current track that waits to be claimed.
struct Claimable {
    int i = 0;  // tier index 0-9
    bool premium = false;

    bool operator==(const Claimable&) const = default;
};

// The rewards of the track that the progress has reached and not yet claimed, in tier order,
// free before premium.
std::vector<Claimable> claimableRewards(const SeasonProgress& progress,
                                        std::span<const TrackTier> track);

// The storage key of a game's hub record: "kavoru.zq.<game>".
std::string hubStoreKey(std::string_view game);

// The hub's persistent record of one game and the operations on it. Every change is written at
// once; a write that fails is dropped and the record in memory stays the one that counts.
class HubStore {
  public:
    using CoinsFn = std::function<void(std::int64_t)>;

    // Loads the record of `game`. `slots` are the host's look slots, which name the supporter
    // looks every player owns; `coins` receives coin rewards (none: they are dropped).
    HubStore(platform::KeyValueStore& store, platform::Clock& clock, std::string_view game,
             std::vector<HubSlot> slots, CoinsFn coins = {});

    // The stored record merged over the defaults; the default record when there is none or it
    // does not read. Writes nothing.
    HubRecord load() const;
    // Writes the whole record; false when the store refused.
    bool save() const;

    const HubRecord& record() const { return record_; }
    // For the hub's own changes (effect choice, sync merge); call save() afterwards.
    HubRecord& record() { return record_; }
    const std::string& key() const { return key_; }

    // Yes for items in `inv`, and for the supporter looks of the host's slots and the supporter
    // sparkle, which every player owns.
    bool owns(std::string_view item) const;
    void give(const Reward& reward);
    bool spend(std::int64_t gems);
    void equip(std::string_view slot, const std::optional<std::string>& item);

    // The progress of a season window; a fresh record is added when there is none.
    SeasonProgress season(std::string_view seasonKey);
    // Adds the amount rounded to a whole number (halves up), never less than 0; the new total.
    std::int64_t addPoints(std::string_view seasonKey, double amount);
    // The rewards reached and not yet claimed, in tier order, free before premium.
    std::vector<Claimable> claimable(std::string_view seasonKey, std::span<const TrackTier> track);
    std::optional<Reward> claim(std::string_view seasonKey, std::span<const TrackTier> track,
                                int tier, bool premium);

    // Yes when the last gift was claimed on another local date than the instant's.
    bool dailyReady(std::int64_t nowMs) const;
    std::optional<Reward> claimDaily(std::int64_t nowMs);

  private:
    Json& seasonRecord(std::string_view seasonKey);

    platform::KeyValueStore& store_;
    platform::Clock& clock_;
    std::string key_;
    std::vector<HubSlot> slots_;
    CoinsFn coins_;
    HubRecord record_;
};

}  // namespace drelko::hub
