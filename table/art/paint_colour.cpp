/*
 * Hands 8-bit colours to Cairo, which takes each channel as a fraction from 0 to 1.
 */
#include "table/art/paint_colour.hpp"

namespace drelko::table {

namespace {

double channel(std::uint8_t value) {
    // The floating divisor keeps the fraction: 51 gives 0.2, not 0.
    return value / 255.0;
}

}  // namespace

void setSource(cairo_t* cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, channel(colour.r), channel(colour.g), channel(colour.b), alpha);
}

void addStop(cairo_pattern_t* gradient, double offset, Rgb colour, double alpha) {
    cairo_pattern_add_color_stop_rgba(gradient, offset, channel(colour.r), channel(colour.g),
                                      channel(colour.b), alpha);
}

}  // namespace drelko::table
