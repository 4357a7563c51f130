#pragma once

#include <vector>

namespace drelko::table {

// The run held by the pointer, from the press until the release or cancel.
struct DragState {
    int from = 0;          // pile the run is taken from
    int at = 0;            // index of the lowest held card in that pile
    std::vector<int> ids;  // the held cards, lowest first
    double dx = 0;         // pointer at the press minus the lowest card's drawn position
    double dy = 0;
    double x = 0;  // where the lowest held card is drawn
    double y = 0;
    bool moved = false;  // the pointer has travelled far enough to count as a drag
    double sx = 0;       // pointer at the press
    double sy = 0;

    friend bool operator==(const DragState&, const DragState&) = default;
};

}  // namespace drelko::table
