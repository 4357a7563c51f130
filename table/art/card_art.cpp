/*
 * Keeps one painted set of cards in a cache that the caller owns. cardArt rounds the requested
 * size, compares it and the back id with what the cache holds, and repaints the whole set, the
 * back alone or nothing; faceImage then looks up single faces.
 */
#include "table/art/card_art.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "table/art/paint_back.hpp"
#include "table/art/paint_face.hpp"

namespace drelko::table {

namespace {

// Rounds first, then applies the minimum: 71.6 gives 72, and 12 with a minimum of 20 gives 20.
int devicePixels(double requested, int minimum) {
    return std::max(minimum, static_cast<int>(std::lround(requested)));
}

}  // namespace

const CardArt& cardArt(CardArt& cache, double width, double height, std::string_view backId,
                       const LookBacks& lookBacks, const CardFont* font) {
    const int w = devicePixels(width, kMinArtWidth);
    const int h = devicePixels(height, kMinArtHeight);
    if (w != cache.w || h != cache.h) {
        // The new set is built aside and moved in whole, so if painting throws, the cache still
        // holds a matching size and images.
        CardArt fresh;
        fresh.w = w;
        fresh.h = h;
        const FaceBlanks blanks = faceBlanks(w, h);
        for (int suit = 0; suit < 4; ++suit) {
            for (int rank = 1; rank <= 13; ++rank) {
                fresh.faces[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank - 1)] =
                    paintFace(blanks, suit, rank, font);
            }
        }
        fresh.back = paintBack(backId, w, h, lookBacks);
        fresh.backId = backId;
        cache = std::move(fresh);
    } else if (backId != cache.backId) {
        cache.back = paintBack(backId, w, h, lookBacks);
        cache.backId = backId;
    }
    return cache;
}

// The indices are not checked, and the surface stays owned by `art`: a rebuild of the cache
// replaces it.
cairo_surface_t* faceImage(const CardArt& art, int suit, int rank) {
    return art.faces[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank - 1)].get();
}

}  // namespace drelko::table
