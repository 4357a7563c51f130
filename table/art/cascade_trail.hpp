#pragma once

#include <span>

#include <cairo.h>

#include "table/art/card_art.hpp"
#include "table/art/paint_handles.hpp"
#include "table/cascade.hpp"

namespace drelko::table {

// The win cascade's accumulated image: every place a flying copy has been is stamped with its
// face and stays, until the cascade ends.
class CascadeTrail {
  public:
    // Stamps the copies (logical pixels, `cw` x `ch` each) with faces from `art` onto an image of
    // width x dpr by height x dpr device pixels, made anew when that size changed. Returns the
    // image.
    cairo_surface_t* add(std::span<const FlyingCard> stamps, const CardArt& art, double width,
                         double height, double dpr, double cw, double ch);

    // The image so far, or null before the first stamp and after `clear`.
    cairo_surface_t* image() const { return image_.get(); }

    void clear() { image_.reset(); }

  private:
    Surface image_;
};

}  // namespace drelko::table
