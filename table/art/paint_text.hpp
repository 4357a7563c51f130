#pragma once

#include <cairo.h>

#include <string_view>

namespace drelko::table {

class CardFont;

enum class TextAlign { Left, Centre };    // x is the text's left edge, or its middle
enum class TextBaseline { Top, Middle };  // y is the top, or the middle, of the em box

// Fills the text in the context's current source at `px` pixels, bold, in the card font; with no
// card font, in the system's bold sans-serif.
void drawText(cairo_t* cr, const CardFont* font, std::string_view text, double x, double y,
              double px, TextAlign align, TextBaseline baseline);

}  // namespace drelko::table
