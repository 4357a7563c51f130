#pragma once

namespace drelko::table {

// The place of one pile: the top-left corner of its bottom card and the height the pile may use
// (a card's height in the top row, the column height for tableau columns).
struct Slot {
    double x = 0;
    double y = 0;
    double h = 0;

    friend bool operator==(const Slot&, const Slot&) = default;
};

}  // namespace drelko::table
