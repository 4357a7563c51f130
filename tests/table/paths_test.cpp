/*
 * Checks the outlines that roundRectPath, arcTo and suitPath leave on a Cairo context, mostly
 * without drawing them. Tests build a path on a small scratch context, then either ask Cairo
 * whether chosen points lie inside it or walk its data, which flatPoints reduces to a list of
 * points. The symmetry test is the exception: it fills each suit glyph on a real image and
 * compares the two halves pixel by pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "table/art/paint_handles.hpp"
#include "table/art/paths.hpp"

namespace drelko::table {
namespace {

// A context to build paths on; nothing is drawn.
struct Scratch {
    // The order of the members matters: each is initialised from the one before, and destruction
    // runs backwards, releasing the context before the image. The raw pointer is borrowed from
    // context and must not be destroyed separately.
    Surface image = newImage(8, 8);
    Context context = newContext(image.get());
    cairo_t* cr = context.get();
};

// Paths copied out of a context belong to the caller and must go back through cairo_path_destroy,
// which this deleter does even when an ASSERT leaves the test early.
struct PathRelease {
    void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};
using Path = std::unique_ptr<cairo_path_t, PathRelease>;

struct Point {
    double x;
    double y;
};

std::vector<Point> flatPoints(cairo_t* cr) {
    // The flat copy replaces curves with short line segments, so move and line elements are enough
    // to trace an arc. The points are accurate to the context's tolerance, which the checks on
    // circles must allow for.
    const Path path(cairo_copy_path_flat(cr));
    std::vector<Point> points;
    // An element is a header followed by its points, and header.length counts the header too.
    // Stepping by it lands on the next header, and data[i + 1] is the element's first point.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& head = path->data[i];
        if (head.header.type == CAIRO_PATH_MOVE_TO || head.header.type == CAIRO_PATH_LINE_TO) {
            points.push_back({path->data[i + 1].point.x, path->data[i + 1].point.y});
        }
    }
    return points;
}

TEST(Paths, RoundRectStartsAtTheTopEdgeAndIsClosed) {
    Scratch s;
    roundRectPath(s.cr, 10, 20, 100, 60, 15);
    const Path path(cairo_copy_path(s.cr));
    // Protects the reads of data[0] and data[1] below.
    ASSERT_GT(path->num_data, 2);
    EXPECT_EQ(path->data[0].header.type, CAIRO_PATH_MOVE_TO);
    // The top edge starts one radius in from the left: 10 + 15 = 25.
    EXPECT_DOUBLE_EQ(path->data[1].point.x, 25);
    EXPECT_DOUBLE_EQ(path->data[1].point.y, 20);
    int closes = 0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        if (path->data[i].header.type == CAIRO_PATH_CLOSE_PATH) ++closes;
    }
    EXPECT_EQ(closes, 1);

    double x1, y1, x2, y2;
    cairo_path_extents(s.cr, &x1, &y1, &x2, &y2);
    EXPECT_NEAR(x1, 10, 1e-9);
    EXPECT_NEAR(y1, 20, 1e-9);
    EXPECT_NEAR(x2, 110, 1e-9);
    EXPECT_NEAR(y2, 80, 1e-9);
}

TEST(Paths, RoundRectCornersAreQuarterCircles) {
    Scratch s;
    roundRectPath(s.cr, 10, 20, 100, 60, 15);
    // Corner circle centres and the direction from each centre out to its corner.
    const struct {
        double cx, cy, dx, dy;
    } corners[] = {{25, 35, -1, -1}, {95, 35, 1, -1}, {95, 65, 1, 1}, {25, 65, -1, 1}};
    for (const auto& c : corners) {
        // Turns the diagonal direction into a unit vector, so 14 and 16 are true distances on
        // either side of the radius of 15. For the first corner the points are about (15.1, 25.1),
        // inside, and (13.7, 23.7), outside.
        const double u = std::sqrt(0.5);
        EXPECT_TRUE(cairo_in_fill(s.cr, c.cx + c.dx * u * 14, c.cy + c.dy * u * 14));
        EXPECT_FALSE(cairo_in_fill(s.cr, c.cx + c.dx * u * 16, c.cy + c.dy * u * 16));
        // Along the edges the rectangle is straight right up to the arc.
        EXPECT_TRUE(cairo_in_fill(s.cr, c.cx + c.dx * 14.5, c.cy));
        EXPECT_TRUE(cairo_in_fill(s.cr, c.cx, c.cy + c.dy * 14.5));
    }
    // Every flattened point lies on the rectangle's edges or on a corner circle.
    for (const Point& p : flatPoints(s.cr)) {
        // Tests the lines the edges lie on, not their ends, so a square corner would pass here
        // too; the fill checks above are what rule that out.
        const bool onEdge = std::abs(p.x - 10) < 1e-6 || std::abs(p.x - 110) < 1e-6 ||
                            std::abs(p.y - 20) < 1e-6 || std::abs(p.y - 80) < 1e-6;
        // The rectangle's middle, (60, 50), decides which corner circle a point is measured
        // against.
        const double cx = p.x < 60 ? 25 : 95;
        const double cy = p.y < 50 ? 35 : 65;
        const bool onArc = std::abs(std::hypot(p.x - cx, p.y - cy) - 15) < 0.2;
        EXPECT_TRUE(onEdge || onArc) << p.x << "," << p.y;
    }
}

TEST(Paths, RoundRectReplacesTheCurrentPathAndZeroRadiusIsSquare) {
    Scratch s;
    cairo_rectangle(s.cr, 200, 200, 10, 10);
    roundRectPath(s.cr, 0, 0, 50, 40, 0);
    EXPECT_FALSE(cairo_in_fill(s.cr, 205, 205));
    // Just 0.2 in from the corner, this point would already fall outside with a radius of 1, being
    // 1.13 from the circle's centre at (1, 1).
    EXPECT_TRUE(cairo_in_fill(s.cr, 0.2, 0.2));
    EXPECT_TRUE(cairo_in_fill(s.cr, 49.8, 39.8));
}

TEST(Paths, ArcToRoundsTheCornerOnTheCircleTouchingBothLegs) {
    struct Case {
        const char* name;
        Point start, corner, end;
        double r;
        // Where the arc leaves the first leg, where it meets the second, and the circle's centre.
        // At a right angle both tangent points lie r from the corner: with corner (100, 0) and r =
        // 20 they are (80, 0) and (100, 20).
        Point tangent1, tangent2, centre;
    };
    // 1 / tan(67.5 deg) equals the root of 2 less 1, about 0.414. With r = 10 the obtuse case
    // therefore has tangent points 4.14 from the corner, near (95.86, 0) and (102.93, 2.93).
    const double s2 = std::sqrt(2.0);
    const Case cases[] = {
        {"right then down", {0, 0}, {100, 0}, {100, 100}, 20, {80, 0}, {100, 20}, {80, 20}},
        {"right then up", {0, 0}, {100, 0}, {100, -100}, 20, {80, 0}, {100, -20}, {80, -20}},
        {"down then left", {0, 0}, {0, 50}, {-50, 50}, 10, {0, 40}, {-10, 50}, {-10, 40}},
        // A 45 degree turn: tangent distance r / tan(67.5 deg), centre on the bisector.
        {"obtuse",
         {0, 0},
         {100, 0},
         {200, 100},
         10,
         {100 - 10 * (s2 - 1), 0},
         {100 + 10 * (s2 - 1) / s2, 10 * (s2 - 1) / s2},
         {100 - 10 * (s2 - 1), 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        cairo_move_to(s.cr, c.start.x, c.start.y);
        arcTo(s.cr, c.corner.x, c.corner.y, c.end.x, c.end.y, c.r);
        const std::vector<Point> points = flatPoints(s.cr);
        // Point 0 is the start and point 1 the end of the straight leg, where the arc begins; at
        // least one more is needed for the arc itself.
        ASSERT_GE(points.size(), 3u);
        // Cairo keeps path coordinates in 24.8 fixed point.
        EXPECT_NEAR(points[1].x, c.tangent1.x, 0.01);
        EXPECT_NEAR(points[1].y, c.tangent1.y, 0.01);
        EXPECT_NEAR(points.back().x, c.tangent2.x, 0.01);
        EXPECT_NEAR(points.back().y, c.tangent2.y, 0.01);
        for (std::size_t i = 1; i < points.size(); ++i) {
            EXPECT_NEAR(std::hypot(points[i].x - c.centre.x, points[i].y - c.centre.y), c.r, 0.1);
        }
        double x = 0, y = 0;
        // The current point must be left at the second tangent point, so that whatever is added
        // next joins on there.
        cairo_get_current_point(s.cr, &x, &y);
        EXPECT_NEAR(x, c.tangent2.x, 0.01);
        EXPECT_NEAR(y, c.tangent2.y, 0.01);
    }
}

TEST(Paths, ArcToDegenerateCasesDrawALineToTheCorner) {
    struct Case {
        const char* name;
        bool startAtOrigin;
        Point corner, end;
        double r;
    };
    // None of these has a usable arc: the radius is zero, the legs do not turn, the second leg has
    // no length, or there is no first leg. The path must then end exactly on the corner.
    const Case cases[] = {
        {"zero radius", true, {50, 0}, {50, 50}, 0},
        {"collinear", true, {50, 0}, {100, 0}, 10},
        {"end on the corner", true, {50, 0}, {50, 0}, 10},
        {"no current point", false, {50, 0}, {50, 50}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        if (c.startAtOrigin) cairo_move_to(s.cr, 0, 0);
        arcTo(s.cr, c.corner.x, c.corner.y, c.end.x, c.end.y, c.r);
        // Starting from -1 shows up a result that was not written. Cairo reports (0, 0) when there
        // is no current point, which also differs from the corner (50, 0).
        double x = -1, y = -1;
        cairo_get_current_point(s.cr, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.corner.x);
        EXPECT_DOUBLE_EQ(y, c.corner.y);
    }
}

// Points in glyph units: (a, b) is (centre + a * size, centre + b * size).
struct GlyphPoint {
    double a;
    double b;
    bool inside;
};

TEST(Paths, SuitGlyphsCoverTheirShapes) {
    // Negative b is above the centre, as y grows downwards. Points outside sit close to the shape
    // where it narrows or dips: in suit 1, (0, -0.25) is empty between the filled (-0.25, -0.2)
    // and (0.25, -0.2).
    const struct {
        int suit;
        std::vector<GlyphPoint> points;
    } cases[] = {
        {0,
         {{0, 0, true},
          {0, -0.45, true},
          {0, 0.45, true},
          {0.4, 0.1, true},
          {0.3, -0.45, false},
          {0.25, 0.45, false},
          {0, 0.55, false}}},
        {1,
         {{0, 0, true},
          {-0.25, -0.2, true},
          {0.25, -0.2, true},
          {0, 0.42, true},
          {0, -0.25, false},
          {0, 0.5, false},
          {0.4, 0.3, false}}},
        {2,
         {{0, 0, true},
          {0, -0.48, true},
          {0.36, 0, true},
          {0.18, 0.2, true},
          {0.3, 0.3, false},
          {0.4, 0, false},
          {0, 0.52, false}}},
        {3,
         {{0, -0.22, true},
          {-0.24, 0.08, true},
          {0.24, 0.08, true},
          {-0.12, -0.07, true},  // where two lobes overlap: same turning, so still filled
          {0, 0.02, true},       // the heart of the club, between the lobes and the stem
          {0, 0.45, true},
          {0.4, -0.3, false},
          {0.2, 0.4, false},
          {0, -0.45, false}}},
    };
    const double cx = 100, cy = 120, size = 80;
    for (const auto& c : cases) {
        Scratch s;
        suitPath(s.cr, c.suit, cx, cy, size);
        for (const GlyphPoint& p : c.points) {
            // cairo_in_fill returns an integer, so it is cast before being compared with the bool.
            // With size 80, the point (0.4, 0.1) is tested at (132, 128).
            EXPECT_EQ(static_cast<bool>(cairo_in_fill(s.cr, cx + p.a * size, cy + p.b * size)),
                      p.inside)
                << "suit " << c.suit << " at (" << p.a << ", " << p.b << ")";
        }
    }
}

TEST(Paths, SuitGlyphsAreMirrorSymmetricWithTheirDocumentedExtents) {
    const struct {
        int suit;
        double top, bottom, halfWidth;  // in glyph units; negative when not pinned down
    } cases[] = {
        {0, -0.5, 0.5, -1},
        {1, -1, 0.45, -1},
        {2, -0.5, 0.5, 0.38},
        {3, -0.43, 0.5, 0.45},
    };
    // Centred on a pixel boundary, so pixel x mirrors pixel 199 - x.
    const double cx = 100, cy = 120, size = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suit);
        const Surface image = newImage(200, 240);
        const Context context = newContext(image.get());
        cairo_t* cr = context.get();
        suitPath(cr, c.suit, cx, cy, size);
        double x1, y1, x2, y2;
        // The extents have to be read before cairo_fill, which clears the path.
        cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
        cairo_fill(cr);
        cairo_surface_flush(image.get());
        const unsigned char* data = cairo_image_surface_get_data(image.get());
        const int stride = cairo_image_surface_get_stride(image.get());
        int worst = 0;
        int covered = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 100; ++x) {
                const int left = data[y * stride + 4 * x + 3];  // alpha of little-endian ARGB
                const int right = data[y * stride + 4 * (199 - x) + 3];
                worst = std::max(worst, std::abs(left - right));
                covered += left > 0;
            }
        }
        EXPECT_LE(worst, 32);  // anti-aliasing samples are not themselves mirrored
        // Two blank halves would also be perfectly symmetric, so a fair number of pixels must
        // actually be covered.
        EXPECT_GT(covered, 1000);

        // Both differences are negative: for suit 2 the box runs from 62 to 138, giving -38 on
        // each side.
        EXPECT_NEAR(x1 - cx, cx - x2, 0.5);
        // Real tops are negative as well, so the mark for "not checked" is -1 itself and not
        // merely a value below zero.
        if (c.top > -1) {
            EXPECT_NEAR(y1, cy + c.top * size, 0.5);
        }
        EXPECT_NEAR(y2, cy + c.bottom * size, 0.5);
        if (c.halfWidth > 0) {
            EXPECT_NEAR(x2, cx + c.halfWidth * size, 0.5);
        }
    }
}

TEST(Paths, SuitPathReplacesTheCurrentPathAndIgnoresUnknownSuits) {
    Scratch s;
    cairo_rectangle(s.cr, 0, 0, 10, 10);
    suitPath(s.cr, 2, 100, 100, 50);
    EXPECT_FALSE(cairo_in_fill(s.cr, 5, 5));
    EXPECT_TRUE(cairo_in_fill(s.cr, 100, 100));
    // Suit 4 is just past the last known suit. It must still clear the diamond-shaped path left by
    // the call before, leaving no current point and nothing to fill.
    suitPath(s.cr, 4, 100, 100, 50);
    EXPECT_FALSE(cairo_has_current_point(s.cr));
    EXPECT_FALSE(cairo_in_fill(s.cr, 100, 100));
}

}  // namespace
}  // namespace drelko::table
