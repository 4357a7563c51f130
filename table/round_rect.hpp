#pragma once

namespace drelko::table {

// A rectangle with rounded corners, logical pixels.
struct RoundRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    double r = 0;

    friend bool operator==(const RoundRect&, const RoundRect&) = default;
};

// Corner radius of a card (and of everything drawn card-sized) for a card `cw` wide.
inline double cardRadius(double cw) {
    return 0.09 * cw;
}

}  // namespace drelko::table
