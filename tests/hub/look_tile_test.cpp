// The look tile: painted for every motif and style at two sizes, with its gradient, frame,
// faint motifs and large motif where they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "hub/art/look_tile.hpp"
#include "hub/art/motif.hpp"
#include "table/art/paint_handles.hpp"
#include "table/art/paths.hpp"
#include "tests/table/art_pixels.hpp"

namespace drelko::hub {
namespace {

using table::hexColour;
using table::Rgb;
using table::test::near;
using table::test::over;
using table::test::pixelAt;

const Palette kPalette{"#204080", "#102040", "#f0e0a0", "#e04060", "#80ffc0"};
constexpr Rgb kBase = hexColour("#204080");
constexpr Rgb kDeep = hexColour("#102040");
constexpr Rgb kLight = hexColour("#f0e0a0");
constexpr Rgb kAccent = hexColour("#e04060");
constexpr Rgb kGold = hexColour("#ffe48a");

constexpr std::string_view kStyles[] = {"season", "night", "shop", "deluxe", "supporter"};

struct Tile {
    table::Surface image;
    int width;
    int height;

    Tile(int w, int h, std::string_view motif, std::string_view style, double scale = 1)
        : image(table::newImage(static_cast<int>(w * scale), static_cast<int>(h * scale))),
          width(w),
          height(h) {
        const table::Context context = table::newContext(image.get());
        cairo_scale(context.get(), scale, scale);
        paintLookTile(context.get(), w, h, kPalette, motif, style);
        status = cairo_status(context.get());
    }

    table::test::Pixel at(double fx, double fy, double scale = 1) const {
        return pixelAt(image.get(), fx * width * scale, fy * height * scale);
    }

    cairo_status_t status = CAIRO_STATUS_SUCCESS;
};

// The gradient's colour at the point (x, y) of a w x h tile.
Rgb gradientAt(double x, double y, double w, double h) {
    const double t = (x * w + y * h) / (w * w + h * h);
    return over(kDeep, t, kBase);
}

TEST(LookTile, EveryMotifAndStylePaintsAtTwoSizes) {
    for (const std::string_view motif : kMotifs) {
        for (const std::string_view style : kStyles) {
            for (const auto& [w, h] : {std::pair{44, 44}, std::pair{96, 56}}) {
                SCOPED_TRACE(std::string(motif) + " " + std::string(style) + " " +
                             std::to_string(w));
                const Tile tile(w, h, motif, style);
                EXPECT_EQ(tile.status, CAIRO_STATUS_SUCCESS);
                // The corner is rounded off, the middle of the bottom edge is the gradient.
                EXPECT_EQ(pixelAt(tile.image.get(), w - 1, h - 1).a, 0);
                EXPECT_EQ(pixelAt(tile.image.get(), w / 2.0, h - 1).a, 255);
            }
        }
    }
}

TEST(LookTile, TheBigMotifSitsInTheMiddleInLightAndAccent) {
    for (const auto& [w, h] : {std::pair{44, 44}, std::pair{96, 56}}) {
        // The sun's disc is the light colour, the star's small star the accent.
        EXPECT_TRUE(near(Tile(w, h, "sun", "season").at(0.5, 0.5), kLight));
        EXPECT_TRUE(near(Tile(w, h, "star", "season").at(0.5, 0.5), kAccent));
    }
    // The sun's ray at angle 0, 0.8 of the motif's size right of the middle, 2 px wide here.
    const auto ray = pixelAt(Tile(96, 56, "sun", "shop").image.get(), 48 + 0.8 * 16.8, 28);
    EXPECT_TRUE(near(ray, kAccent, 3)) << ray.r << "," << ray.g << "," << ray.b;
}

TEST(LookTile, PaintsInLogicalUnitsUnderAScale) {
    const Tile tile(44, 44, "sun", "season", 2);
    EXPECT_EQ(cairo_image_surface_get_width(tile.image.get()), 88);
    EXPECT_TRUE(near(tile.at(0.5, 0.5, 2), kLight));
    EXPECT_EQ(pixelAt(tile.image.get(), 87, 87).a, 0);
}

TEST(LookTile, OnlyDeluxeAndSupporterCarryAGoldFrame) {
    for (const std::string_view style : kStyles) {
        const Tile tile(96, 96, "heart", style);
        // The frame's left side at mid-height: stroked from x = 2, 4.8 px wide.
        const auto frame = pixelAt(tile.image.get(), 2, 48);
        const bool gold = style == "deluxe" || style == "supporter";
        EXPECT_EQ(hasGoldFrame(style), gold);
        EXPECT_EQ(near(frame, kGold, 3), gold) << style;
        if (!gold) {
            EXPECT_TRUE(near(frame, gradientAt(2.5, 48.5, 96, 96), 3)) << style;
        }
    }
}

TEST(LookTile, SixFaintMotifsSitAtTheFixedPlaces) {
    const int w = 200;
    const int h = 150;
    const Tile tile(w, h, "confetti", "season");
    const double places[][2] = {{0.37, 0.61}, {0.74, 0.22}, {0.11, 0.83}, {0.85, 0.05}};
    for (const auto& place : places) {
        const double x = place[0] * w + 0.5;
        const double y = place[1] * h + 0.5;
        const auto pixel = pixelAt(tile.image.get(), x, y);
        EXPECT_TRUE(near(pixel, over(kLight, 0.18, gradientAt(x, y, w, h)), 3))
            << place[0] << "," << place[1] << ": " << pixel.r << "," << pixel.g << "," << pixel.b;
    }
    // The one at (0, 0) is cut by the tile's edge: its lower right quarter shows.
    const auto corner = pixelAt(tile.image.get(), 11, 5);
    EXPECT_TRUE(near(corner, over(kLight, 0.18, gradientAt(11.5, 5.5, w, h)), 3));
    // Nor is it clipped to the card: past the rounded corner it lies on nothing.
    const auto outside = pixelAt(tile.image.get(), 1, 1);
    EXPECT_NEAR(outside.a, 0.18 * 255, 1);
    EXPECT_NEAR(outside.r, kLight.r, 3);
    EXPECT_EQ(pixelAt(tile.image.get(), 1, 10).a, 0);
    // Away from every motif the gradient shows bare.
    const auto bare = pixelAt(tile.image.get(), 0.25 * w, 0.3 * h);
    EXPECT_TRUE(near(bare, gradientAt(0.25 * w + 0.5, 0.3 * h + 0.5, w, h), 3));
}

TEST(LookTile, AnUnknownMotifLeavesTheGradientAndFrameOnly) {
    for (const std::string_view style : {"season", "deluxe"}) {
        const Tile tile(96, 56, "rainbow", style);
        // The same tile painted by hand: the rounded gradient and, for deluxe, the frame.
        const table::Surface expected = table::newImage(96, 56);
        const table::Context context = table::newContext(expected.get());
        cairo_t* cr = context.get();
        table::roundRectPath(cr, 0, 0, 96, 56, 0.16 * 56);
        const table::Pattern gradient = table::linearGradient(0, 0, 96, 56);
        table::addStop(gradient.get(), 0, kBase);
        table::addStop(gradient.get(), 1, kDeep);
        cairo_set_source(cr, gradient.get());
        cairo_fill(cr);
        if (style == "deluxe") {
            table::roundRectPath(cr, 2, 2, 92, 52, 0.14 * 56);
            table::setSource(cr, kGold);
            cairo_set_line_width(cr, 4.8);
            cairo_stroke(cr);
        }
        cairo_surface_flush(expected.get());
        cairo_surface_flush(tile.image.get());
        const int bytes = cairo_image_surface_get_stride(expected.get()) * 56;
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(expected.get()),
                              cairo_image_surface_get_data(tile.image.get()),
                              static_cast<std::size_t>(bytes)),
                  0)
            << style;
    }
}

TEST(LookTile, LeavesTheDrawingStateAsItWas) {
    const table::Surface image = table::newImage(50, 50);
    const table::Context context = table::newContext(image.get());
    cairo_set_line_width(context.get(), 9);
    cairo_pattern_t* source = cairo_get_source(context.get());
    paintLookTile(context.get(), 50, 50, kPalette, "gift", "supporter");
    EXPECT_EQ(cairo_get_line_width(context.get()), 9);
    EXPECT_EQ(cairo_get_source(context.get()), source);
}

}  // namespace
}  // namespace drelko::hub
