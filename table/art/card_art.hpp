#pragma once

#include <array>
#include <string>
#include <string_view>

#include "table/art/paint_handles.hpp"

namespace drelko::table {

class CardFont;
class LookBacks;

inline constexpr int kMinArtWidth = 20;
inline constexpr int kMinArtHeight = 28;

// The painted cards at the current card size in device pixels: all 52 faces and the current back.
struct CardArt {
    int w = 0;  // image size in device pixels; 0 x 0 before the first build
    int h = 0;
    std::array<std::array<Surface, 13>, 4> faces;  // [suit][rank - 1]
    Surface back;
    std::string backId;  // "" before the first build
};

// Brings the cache to the requested size (rounded to whole device pixels, at least 20 x 28) and
// back id, repainting only what changed: a new size repaints every face and the back, a new
// back id only the back.
const CardArt& cardArt(CardArt& cache, double width, double height, std::string_view backId,
                       const LookBacks& lookBacks, const CardFont* font);

// The face image of a suit (0-3) and rank (1-13).
cairo_surface_t* faceImage(const CardArt& art, int suit, int rank);

}  // namespace drelko::table
