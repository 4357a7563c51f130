#pragma once

#include <cairo.h>

#include "table/colour.hpp"

namespace drelko::table {

// Makes the colour at the given opacity the context's source.
void setSource(cairo_t* cr, Rgb colour, double alpha = 1.0);

// Adds a colour stop to a gradient.
void addStop(cairo_pattern_t* gradient, double offset, Rgb colour, double alpha = 1.0);

}  // namespace drelko::table
