// The motifs and their star path: every motif draws, in its place and colours, and leaves the
// drawing state as it found it; an unknown name draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "hub/art/motif.hpp"
#include "table/art/paint_handles.hpp"
#include "tests/table/art_pixels.hpp"

namespace drelko::hub {
namespace {

using table::hexColour;
using table::Rgb;
using table::test::near;
using table::test::pixelAt;

constexpr Rgb kFirst = hexColour("#d02040");
constexpr Rgb kSecond = hexColour("#2040d0");
constexpr Rgb kStem = hexColour("#3a6b2a");  // the pumpkin's stem, whatever the colours

struct Canvas {
    table::Surface image;
    table::Context context;
    cairo_t* cr;

    explicit Canvas(int side = 160)
        : image(table::newImage(side, side)),
          context(table::newContext(image.get())),
          cr(context.get()) {}

    // The pixel at motif coordinates (a, b) of a motif drawn at (cx, cy), size s.
    table::test::Pixel at(double cx, double cy, double s, double a, double b) const {
        return pixelAt(image.get(), cx + a * s, cy + b * s);
    }

    int paintedPixels() const {
        cairo_surface_flush(image.get());
        const int w = cairo_image_surface_get_width(image.get());
        const int h = cairo_image_surface_get_height(image.get());
        int painted = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) painted += pixelAt(image.get(), x, y).a > 0 ? 1 : 0;
        }
        return painted;
    }
};

struct PathRelease {
    void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};

TEST(StarPath, FirstVertexPointsUpAndTheInnerOnesSitAtTheRatio) {
    Canvas c;
    starPath(c.cr, 50, 60, 20);
    const std::unique_ptr<cairo_path_t, PathRelease> path(cairo_copy_path(c.cr));
    std::vector<std::pair<double, double>> vertices;
    int closes = 0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const auto type = path->data[i].header.type;
        if (type == CAIRO_PATH_MOVE_TO || type == CAIRO_PATH_LINE_TO) {
            vertices.emplace_back(path->data[i + 1].point.x, path->data[i + 1].point.y);
        }
        if (type == CAIRO_PATH_CLOSE_PATH) ++closes;
    }
    EXPECT_EQ(closes, 1);
    // Cairo repeats the first vertex as a move after the close.
    ASSERT_GE(vertices.size(), 10u);
    // Cairo keeps path coordinates in 24.8 fixed point.
    constexpr double kFixed = 1.0 / 256;
    EXPECT_NEAR(vertices[0].first, 50, kFixed);
    EXPECT_NEAR(vertices[0].second, 40, kFixed);
    const double angle = -std::numbers::pi / 2 + std::numbers::pi / 5;
    EXPECT_NEAR(vertices[1].first, 50 + 9 * std::cos(angle), kFixed);
    EXPECT_NEAR(vertices[1].second, 60 + 9 * std::sin(angle), kFixed);
    // The sixth vertex (i = 5) points straight down at the inner radius.
    EXPECT_NEAR(vertices[5].first, 50, kFixed);
    EXPECT_NEAR(vertices[5].second, 60 + 9, kFixed);
}

TEST(StarPath, PointsAndRatioAreArguments) {
    Canvas c;
    // (At ratio 0.5 a three-point star is a triangle, whose straight runs Cairo merges.)
    starPath(c.cr, 0, 0, 10, 3, 0.3);
    const std::unique_ptr<cairo_path_t, PathRelease> path(cairo_copy_path(c.cr));
    std::vector<std::pair<double, double>> vertices;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const auto type = path->data[i].header.type;
        if (type == CAIRO_PATH_LINE_TO || (type == CAIRO_PATH_MOVE_TO && i == 0)) {
            vertices.emplace_back(path->data[i + 1].point.x, path->data[i + 1].point.y);
        }
    }
    ASSERT_EQ(vertices.size(), 6u);
    // Vertex 3 points straight down at the inner radius.
    EXPECT_NEAR(vertices[3].first, 0, 1.0 / 256);
    EXPECT_NEAR(vertices[3].second, 3, 1.0 / 256);
    double x1, y1, x2, y2;
    cairo_path_extents(c.cr, &x1, &y1, &x2, &y2);
    EXPECT_NEAR(y1, -10, 1.0 / 256);
    EXPECT_NEAR(x2, 10 * std::cos(std::numbers::pi / 6), 1.0 / 256);
}

TEST(Motifs, EveryMotifDrawsAtTwoSizesAndLeavesTheStateAsItWas) {
    for (const std::string_view name : kMotifs) {
        for (const double size : {6.0, 40.0}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
            Canvas c;
            cairo_set_line_width(c.cr, 7);
            cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_SQUARE);
            cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_set_source_rgb(c.cr, 0.1, 0.2, 0.3);
            cairo_translate(c.cr, 3, 4);
            cairo_pattern_t* source = cairo_get_source(c.cr);
            cairo_matrix_t matrix;
            cairo_get_matrix(c.cr, &matrix);

            drawMotif(c.cr, name, 75, 75, size, kFirst, kSecond);

            EXPECT_EQ(cairo_status(c.cr), CAIRO_STATUS_SUCCESS);
            EXPECT_EQ(cairo_get_line_width(c.cr), 7);
            EXPECT_EQ(cairo_get_line_cap(c.cr), CAIRO_LINE_CAP_SQUARE);
            EXPECT_EQ(cairo_get_line_join(c.cr), CAIRO_LINE_JOIN_MITER);
            EXPECT_EQ(cairo_get_fill_rule(c.cr), CAIRO_FILL_RULE_EVEN_ODD);
            EXPECT_EQ(cairo_get_source(c.cr), source);
            cairo_matrix_t after;
            cairo_get_matrix(c.cr, &after);
            EXPECT_EQ(std::memcmp(&after, &matrix, sizeof matrix), 0);
            EXPECT_GT(c.paintedPixels(), 0);
        }
    }
}

TEST(Motifs, AnUnknownNameDrawsNothing) {
    for (const std::string_view name : {"", "Snowflake", "rainbow", "sun "}) {
        Canvas c;
        drawMotif(c.cr, name, 80, 80, 50, kFirst, kSecond);
        EXPECT_EQ(c.paintedPixels(), 0) << name;
        EXPECT_FALSE(isMotif(name));
    }
    EXPECT_TRUE(isMotif("confetti"));
}

// Pixels at known places of each motif drawn at (80, 80), size 50: which colour covers them,
// or none. Each probe sits well inside one part of the drawing.
struct Probe {
    std::string_view motif;
    double a;
    double b;
    const Rgb* colour;  // null: left transparent
};

TEST(Motifs, PartsSitInTheirPlacesAndColours) {
    const Probe probes[] = {
        {"snowflake", 0, -0.9, &kFirst},  // the upper arm (first arm after six turns)
        {"snowflake", 0.9, 0, nullptr},   // between arms
        {"firework", 0.6, 0, &kFirst},    // the ray at angle 0
        {"firework", 0, 0, nullptr},      // rays start at radius 0.3
        {"firework", std::cos(0.26), std::sin(0.26), &kSecond},  // the first dot
        {"crescent", -0.6, 0, &kFirst},                          // the lit side
        {"crescent", 0, 0, nullptr},          // cut out by the second disc (even-odd)
        {"crescent", 0.55, -0.45, &kSecond},  // the small star
        {"lantern", 0, 0.05, &kSecond},       // the window
        {"lantern", 0.3, 0.05, &kFirst},      // the body
        {"lantern", 0, 0.66, &kFirst},        // the foot
        {"blossom", 0, 0, &kSecond},          // the centre disc
        {"blossom", 0, -0.6, &kFirst},        // the upper petal
        {"sun", 0, 0, &kFirst},               // the disc
        {"sun", 0.8, 0, &kSecond},            // the ray at angle 0
        {"leaf", 0.3, 0, &kFirst},            // the blade
        {"leaf", 0, 0.5, &kSecond},           // the midrib
        {"pumpkin", 0, -0.3, &kFirst},        // the body
        {"pumpkin", 0, -0.66, &kStem},        // the stem
        {"pumpkin", 0.3, 0, &kSecond},        // an eye
        {"star", 0, 0, &kSecond},             // the small star
        {"star", 0, -0.8, &kFirst},           // the upper point of the big one
        {"star", 0, 0.8, nullptr},            // between the lower points
        {"heart", 0, 0.2, &kFirst},
        {"heart", 0, -0.6, nullptr},      // the notch
        {"gift", 0, 0.5, &kSecond},       // the upright ribbon
        {"gift", 0.5, 0.5, &kFirst},      // the box
        {"gift", -0.25, -0.5, &kSecond},  // the bow
        {"bat", 0, 0, &kFirst},           // the body
        {"bat", 0, 0.4, nullptr},         // below it
        {"confetti", 0.4, 0, &kFirst},
        {"confetti", 0, 0.4, nullptr},
    };
    for (const Probe& probe : probes) {
        Canvas c;
        drawMotif(c.cr, probe.motif, 80, 80, 50, kFirst, kSecond);
        const auto pixel = c.at(80, 80, 50, probe.a, probe.b);
        SCOPED_TRACE(std::string(probe.motif) + " at " + std::to_string(probe.a) + ", " +
                     std::to_string(probe.b));
        if (probe.colour == nullptr) {
            EXPECT_EQ(pixel.a, 0);
        } else {
            EXPECT_TRUE(near(pixel, *probe.colour))
                << pixel.r << "," << pixel.g << "," << pixel.b << "," << pixel.a;
        }
    }
}

TEST(Motifs, ThePumpkinsRibsDarkenItsBody) {
    Canvas c;
    drawMotif(c.cr, "pumpkin", 80, 80, 50, kFirst, kSecond);
    // The left rib's outer edge, 3 px wide, over the left lobe: black at a quarter.
    EXPECT_TRUE(near(c.at(80, 80, 50, -0.42, 0.1), table::test::over(Rgb{}, 0.25, kFirst)));
}

TEST(Motifs, TheLanternGlowsFaintlyInTheSecondColour) {
    Canvas c;
    drawMotif(c.cr, "lantern", 80, 80, 50, kFirst, kSecond);
    const auto glow = c.at(80, 80, 50, -0.7, 0.4);
    EXPECT_NEAR(glow.a, 0.35 * 255, 2);
    EXPECT_NEAR(glow.b, kSecond.b, 2);
}

TEST(Motifs, OpacityScalesEveryPart) {
    Canvas c;
    drawMotif(c.cr, "sun", 80, 80, 50, kFirst, kSecond, 0.5);
    const auto disc = c.at(80, 80, 50, 0, 0);
    EXPECT_NEAR(disc.a, 128, 2);
    EXPECT_NEAR(disc.r, kFirst.r, 3);
}

TEST(Motifs, HexColoursAndTheirDefaults) {
    Canvas c;
    drawMotif(c.cr, "star", 80, 80, 50, "#d02040");
    // Without a second colour the small star takes the first.
    EXPECT_TRUE(near(c.at(80, 80, 50, 0, 0), kFirst));
    Canvas d;
    drawMotif(d.cr, "confetti", 80, 80, 50, "not a colour", "#2040d0");
    EXPECT_TRUE(near(d.at(80, 80, 50, 0.4, 0), Rgb{}));
    EXPECT_EQ(colourOf("#FFE48A"), hexColour("#ffe48a"));
}

}  // namespace
}  // namespace drelko::hub
