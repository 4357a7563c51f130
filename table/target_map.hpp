#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace drelko::table {

// Where a card belongs at rest: its top-left corner and whether it shows its face.
struct CardPlace {
    double x = 0;
    double y = 0;
    bool up = false;

    friend bool operator==(const CardPlace&, const CardPlace&) = default;
};

struct PlacedCard {
    int id = 0;
    CardPlace place;

    friend bool operator==(const PlacedCard&, const PlacedCard&) = default;
};

// The target place of every card, keyed by card id and kept in the order the cards were added
// (piles in index order, each pile bottom first).
class TargetMap {
  public:
    static constexpr int kMaxId = 255;

    TargetMap() { index_.fill(-1); }

    // Adds a card, or moves it to its new place when it is already in the map. Ids outside
    // 0..kMaxId are ignored.
    void add(int id, const CardPlace& place);

    // The place of a card, or null when the map does not hold it.
    const CardPlace* find(int id) const;

    std::span<const PlacedCard> entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<PlacedCard> entries_;
    std::array<std::int16_t, kMaxId + 1> index_{};
};

}  // namespace drelko::table
