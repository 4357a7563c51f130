/*
 * Checks a registry of card backs, filled by registerBack and read by find, and the drawing of
 * motifs through a callback given at construction. One test stores, looks up and replaces entries
 * built by lookWith. The other hands drawMotif a callback that disturbs the Cairo context, then
 * reads the context's state back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/art/look_backs.hpp"
#include "table/art/paint_handles.hpp"

namespace drelko::table {
namespace {

LookBack lookWith(const char* motif, Rgb base) {
    return LookBack{
        {base, hexColour("#101010")}, hexColour("#ffcc00"), motif, hexColour("#eeeeee")};
}

TEST(LookBacks, RegisterLooksUpAndReplacesById) {
    LookBacks backs;
    EXPECT_EQ(backs.find("zq-snow"), nullptr);

    backs.registerBack("zq-snow", lookWith("snowflake", hexColour("#336699")));
    backs.registerBack("zq-lantern", lookWith("lantern", hexColour("#993333")));
    ASSERT_NE(backs.find("zq-snow"), nullptr);
    EXPECT_EQ(backs.find("zq-snow")->motif, "snowflake");
    EXPECT_EQ(backs.find("zq-lantern")->felt[0], hexColour("#993333"));
    // Ids match whole and with case: neither the tail "snow" nor "zq-Snow" finds "zq-snow".
    EXPECT_EQ(backs.find("snow"), nullptr);
    EXPECT_EQ(backs.find("zq-Snow"), nullptr);

    // Registering an id again swaps its whole look and must leave the lantern entry alone.
    backs.registerBack("zq-snow", lookWith("firework", hexColour("#224466")));
    EXPECT_EQ(*backs.find("zq-snow"), lookWith("firework", hexColour("#224466")));
    EXPECT_EQ(backs.find("zq-lantern")->motif, "lantern");
}

TEST(LookBacks, MotifPainterRunsInsideASavedDrawingState) {
    int runs = 0;
    LookBacks backs([&runs](cairo_t* cr, std::string_view, double, double, double, Rgb, Rgb) {
        // The callback restores nothing, so drawMotif has to: a leaked line width would read back
        // as 9 instead of 3.
        ++runs;
        cairo_translate(cr, 40, 40);
        cairo_set_line_width(cr, 9);
        cairo_rectangle(cr, 0, 0, 1000, 1000);
        cairo_clip(cr);
    });
    const Surface image = newImage(10, 10);
    const Context cr = newContext(image.get());
    cairo_set_line_width(cr.get(), 3);
    backs.drawMotif(cr.get(), "crescent", 5, 5, 4, hexColour("#ffffff"), hexColour("#000000"));
    EXPECT_EQ(runs, 1);
    EXPECT_DOUBLE_EQ(cairo_get_line_width(cr.get()), 3);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr.get(), &matrix);
    EXPECT_DOUBLE_EQ(matrix.x0, 0);
    EXPECT_DOUBLE_EQ(matrix.y0, 0);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr.get(), &x1, &y1, &x2, &y2);
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(y1, 0);

    // With no callback to run, the call must still leave the context free of errors.
    const LookBacks without;
    without.drawMotif(cr.get(), "crescent", 5, 5, 4, hexColour("#ffffff"), hexColour("#000000"));
    EXPECT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
}

}  // namespace
}  // namespace drelko::table
