/*
 * Turns a position given by a text's em box into the baseline start that Cairo draws from. The
 * font, size and options must be set before the extents are read, which depend on them.
 */
#include "table/art/paint_text.hpp"

#include <string>

#include "table/art/font.hpp"
#include "table/art/paint_handles.hpp"

namespace drelko::table {

void drawText(cairo_t* cr, const CardFont* font, std::string_view text, double x, double y,
              double px, TextAlign align, TextBaseline baseline) {
    cairo_save(cr);
    if (font != nullptr) {
        cairo_set_font_face(cr, font->face());
    } else {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
    cairo_set_font_size(cr, px);
    // Unhinted metrics keep the placement exact at every size.
    const FontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options.get());

    // Cairo needs a terminated string, which a string_view does not promise.
    const std::string utf8(text);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr, &fontExtents);
    cairo_text_extents_t textExtents;
    cairo_text_extents(cr, utf8.c_str(), &textExtents);

    // The em box: the font's ascent and descent scaled to fill exactly one em.
    const double height = fontExtents.ascent + fontExtents.descent;
    // Ascent 15 and descent 5 at 16 px put the baseline 12 px below the top; a font reporting no
    // height gets the full px.
    const double ascent = height > 0 ? fontExtents.ascent / height * px : px;
    const double top = baseline == TextBaseline::Top ? y : y - px / 2;
    // Centres by advance width, not by the inked shape.
    const double left = align == TextAlign::Left ? x : x - textExtents.x_advance / 2;

    cairo_move_to(cr, left, top + ascent);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
}

}  // namespace drelko::table
