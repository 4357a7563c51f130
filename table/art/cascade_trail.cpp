/*
 * Builds up the trail by painting each batch of copies over the image kept from earlier calls,
 * without clearing it in between.
 */
#include "table/art/cascade_trail.hpp"

#include <algorithm>
#include <cmath>

namespace drelko::table {

cairo_surface_t* CascadeTrail::add(std::span<const FlyingCard> stamps, const CardArt& art,
                                   double width, double height, double dpr, double cw, double ch) {
    const int pixelsWide = std::max(1, static_cast<int>(std::lround(width * dpr)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::lround(height * dpr)));
    // A new size starts an empty image, so stamps made at the old size are dropped.
    if (!image_ || cairo_image_surface_get_width(image_.get()) != pixelsWide ||
        cairo_image_surface_get_height(image_.get()) != pixelsHigh) {
        image_ = newImage(pixelsWide, pixelsHigh);
    }
    if (stamps.empty() || art.w <= 0 || art.h <= 0) return image_.get();
    const Context cr = newContext(image_.get());
    // From here on coordinates are logical pixels, as the copies' positions are.
    cairo_scale(cr.get(), dpr, dpr);
    for (const FlyingCard& copy : stamps) {
        cairo_surface_t* face = faceImage(art, copy.suit, copy.rank);
        if (!face) continue;
        cairo_save(cr.get());
        cairo_translate(cr.get(), copy.x, copy.y);
        // Fits the face image to cw x ch. With art 144 wide, cw 72 and dpr 2, the factor 0.5 times
        // 2 is 1, so the face lands pixel for pixel.
        cairo_scale(cr.get(), cw / static_cast<double>(art.w), ch / static_cast<double>(art.h));
        cairo_set_source_surface(cr.get(), face, 0, 0);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    }
    return image_.get();
}

}  // namespace drelko::table
