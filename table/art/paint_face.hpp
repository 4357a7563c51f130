#pragma once

#include <array>
#include <string_view>

#include "table/art/paint_colour.hpp"
#include "table/art/paint_handles.hpp"

namespace drelko::table {

class CardFont;

inline constexpr Rgb kRedInk = hexColour("#d6253a");
inline constexpr Rgb kBlackInk = hexColour("#1d2333");

// The ink of a card: red for hearts and diamonds (suits 1 and 2), near-black otherwise.
constexpr Rgb inkOf(int suit) {
    return suit == 1 || suit == 2 ? kRedInk : kBlackInk;
}

// "A", "2" ... "10", "J", "Q", "K" for ranks 1 to 13; "" otherwise.
std::string_view rankLabel(int rank);

// A new image of a card face, width x height device pixels. Text uses `font`, or the system's
// sans-serif when it is null.
Surface paintFace(int suit, int rank, int width, int height, const CardFont* font);

// What all faces of one colour have in common at one size, painted once for a whole deck:
// the body with its inner border, and that with the picture panel of the Jack, Queen and King.
struct FaceBlanks {
    int w = 0;
    int h = 0;
    std::array<Surface, 2> plain;    // [0] black, [1] red
    std::array<Surface, 2> picture;  // [0] black, [1] red
};

FaceBlanks faceBlanks(int width, int height);

// The same face as paintFace at the blanks' size, painted over a copy of the blank.
Surface paintFace(const FaceBlanks& blanks, int suit, int rank, const CardFont* font);

}  // namespace drelko::table
