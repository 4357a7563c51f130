/*
 * Paints whole card backs and compares sampled pixels with colours worked out here from the
 * expected geometry: a diagonal gradient, two families of slanted lines and a centre mark. The
 * lattice helpers first pick pixels that lie clear of the lines or squarely on one, so that
 * anti-aliased edges do not upset the comparison. Where two results must be the same picture, as
 * for unknown ids and previews, sameImage compares their bytes instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "table/art/look_backs.hpp"
#include "table/art/paint_back.hpp"
#include "table/theme.hpp"
#include "tests/table/art_pixels.hpp"

namespace drelko::table {
namespace {

using test::near;
using test::over;
using test::Pixel;
using test::pixelAt;

// Both sizes are even, so the centre (103, 144) falls on a pixel corner. At this width a lattice
// line is 4.12 wide, enough to cover some pixels wholly.
constexpr int W = 206;
constexpr int H = 288;

// Needs t in 0 to 1, so that the sum stays non-negative and adding 0.5 before the cast rounds to
// nearest: from 10 to 20 at 0.25 gives 12.5 + 0.5, hence 13.
Rgb lerp(Rgb a, Rgb b, double t) {
    const auto mix = [t](int x, int y) { return static_cast<std::uint8_t>(x + (y - x) * t + 0.5); };
    return Rgb{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// The field's gradient at the centre of pixel (x, y) of a w x h back.
Rgb fieldAt(const std::array<Rgb, 2>& felt, int w, int h, int x, int y) {
    // Projects the pixel centre onto the diagonal, giving 0 at the top left corner and 1 at the
    // bottom right. Pixel (103, 144) of a 206 x 288 back gives 62937 / 125380, about 0.502.
    const double t = ((x + 0.5) * w + (y + 0.5) * h) / (double{1} * w * w + double{1} * h * h);
    return lerp(felt[0], felt[1], t);
}

// Distance from the centre of pixel (x, y) to the nearest lattice line of one family, where the
// family's lines are {x + sign * y = e} for e = -h + k * 0.16 w.
double latticeDistance(int w, int h, int x, int y, int sign) {
    // Adding h keeps s positive for the family with sign -1 too, since y stays below h; fmod would
    // otherwise return a negative remainder.
    const double s = (x + 0.5) + sign * (y + 0.5) + h;
    const double step = 0.16 * w;
    // The remainder is measured along x from the previous line, so the nearer line is off or step
    // - off away. The lines run at 45 degrees, and dividing by the root of 2 makes that a
    // perpendicular distance. At 206 x 288, pixel (51, 72) with sign 1 has s = 412 and step =
    // 32.96, so off = 16.48 and the distance is 11.65, midway between two lines.
    const double off = std::fmod(s, step);
    return std::min(off, step - off) / std::sqrt(2.0);
}

// A pixel near (x, y) that no lattice line touches.
std::pair<int, int> clearOfLattice(int w, int h, int x, int y) {
    // Half the line's width plus one pixel for its soft edge: 3.06 at w = 206. Starting from (51,
    // 72) the second family is only 2.35 away, so the scan moves right and settles on (53, 72).
    const double half = std::max(1.0, 0.02 * w) / 2 + 1;
    for (int dy = 0; dy < 20; ++dy) {
        for (int dx = 0; dx < 20; ++dx) {
            if (latticeDistance(w, h, x + dx, y + dy, 1) > half &&
                latticeDistance(w, h, x + dx, y + dy, -1) > half) {
                return {x + dx, y + dy};
            }
        }
    }
    // The test is marked as failed but carries on with the starting pixel, so later mismatches at
    // this spot follow from this one.
    ADD_FAILURE() << "no clear pixel near " << x << "," << y;
    return {x, y};
}

// A pixel near (x, y) on a line of the first family and clear of the second.
std::pair<int, int> onLattice(int w, int h, int x, int y) {
    // The margin for the second family is the same as in clearOfLattice. For the first family the
    // limit is half the line width less 0.75, because a pixel's corner lies about 0.71 from its
    // centre. That is 1.31 at w = 206 but drops to zero at w = 75, so narrower backs have no pixel
    // that qualifies.
    const double half = std::max(1.0, 0.02 * w) / 2 + 1;
    for (int dy = 0; dy < 40; ++dy) {
        for (int dx = 0; dx < 40; ++dx) {
            // Close enough to the line's middle that the line covers the whole pixel.
            if (latticeDistance(w, h, x + dx, y + dy, 1) < std::max(1.0, 0.02 * w) / 2 - 0.75 &&
                latticeDistance(w, h, x + dx, y + dy, -1) > half) {
                return {x + dx, y + dy};
            }
        }
    }
    ADD_FAILURE() << "no lattice pixel near " << x << "," << y;
    return {x, y};
}

// Flushing first makes pending drawing reach the pixel data. Sizes and strides are compared before
// memcmp, which relies on both buffers having the same length.
bool sameImage(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int h = cairo_image_surface_get_height(a);
    return cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
           h == cairo_image_surface_get_height(b) &&
           cairo_image_surface_get_stride(a) == cairo_image_surface_get_stride(b) &&
           std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       static_cast<std::size_t>(h * cairo_image_surface_get_stride(a))) == 0;
}

TEST(PaintBack, CatalogueBacksFrameFieldLatticeAndCentreMark) {
    const LookBacks none;
    for (const ThemeEntry& entry : cardBacks()) {
        SCOPED_TRACE(entry.id);
        const Surface image = paintBack(entry.id, W, H, none);
        cairo_surface_t* img = image.get();
        for (const auto& [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}}) {
            EXPECT_EQ(pixelAt(img, x, y).a, 0);
        }
        // The cream border between the outer edge and the field (inset 0.07 w).
        EXPECT_TRUE(near(pixelAt(img, 7, H / 2), hexColour("#fdfcf7")));
        EXPECT_TRUE(near(pixelAt(img, W / 2, H - 8), hexColour("#fdfcf7")));

        // The field's diagonal gradient where no lattice line passes, and the lattice itself.
        for (const auto& [qx, qy] :
             {std::pair{W / 4, H / 4}, {W / 2, H / 8}, {2 * W / 3, 3 * H / 4}}) {
            const auto [x, y] = clearOfLattice(W, H, qx, qy);
            EXPECT_TRUE(near(pixelAt(img, x, y), fieldAt(entry.felt, W, H, x, y))) << x << "," << y;
            const auto [lx, ly] = onLattice(W, H, qx, qy);
            EXPECT_TRUE(near(pixelAt(img, lx, ly),
                             over(entry.accent, 0.25, fieldAt(entry.felt, W, H, lx, ly)), 3))
                << lx << "," << ly;
        }

        // The centre disc in the accent at 0.9, and the chevron's point in the darker felt.
        const Pixel disc = pixelAt(img, W / 2, H / 2 - 0.15 * W);
        // At 0.9 opacity a tenth of the ground shows through, up to 25.5 in a channel, which is
        // why the allowance is as wide as 28.
        EXPECT_TRUE(near(disc, entry.accent, 28));
        EXPECT_TRUE(near(pixelAt(img, W / 2, H / 2 + 0.08 * W), entry.felt[1]));
    }
}

TEST(PaintBack, UnknownIdsArePaintedAsTheFirstBack) {
    const LookBacks none;
    const Surface first = paintBack("kavoru", W, H, none);
    // The list includes the empty id and "Kavoru", so a difference in case alone also counts as
    // unknown.
    for (const char* id : {"no-such-back", "", "green", "zq-unregistered", "Kavoru"}) {
        SCOPED_TRACE(id);
        const Surface image = paintBack(id, W, H, none);
        EXPECT_TRUE(sameImage(image.get(), first.get()));
    }
    // Guards against a painter that ignores the id, which would pass the loop above.
    const Surface ruby = paintBack("ruby", W, H, none);
    EXPECT_FALSE(sameImage(ruby.get(), first.get()));
}

// Star k sits at ((37 k) mod w, (53 k) mod h); those well inside the field show.
std::vector<std::pair<int, int>> visibleStars(int w, int h) {
    std::vector<std::pair<int, int>> stars;
    // At w = 206 the margin is 14 + 18 + 2 = 34. Star 0 at (0, 0) is dropped, while star 1 at (37,
    // 53) stays.
    const int margin = static_cast<int>(0.07 * w) + static_cast<int>(0.09 * w) + 2;
    for (int k = 0; k < 22; ++k) {
        const int x = (37 * k) % w;
        const int y = (53 * k) % h;
        if (x > margin && y > margin && x < w - margin && y < h - margin) stars.emplace_back(x, y);
    }
    return stars;
}

TEST(PaintBack, StarryHasTwoPixelStarsAtEverySize) {
    const LookBacks none;
    const std::array<Rgb, 2> felt = findTheme(cardBacks(), "starry")->felt;
    for (const auto& [w, h] : {std::pair{W, H}, {84, 118}, {300, 420}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Surface starry = paintBack("starry", w, h, none);
        // Onyx serves as the control: the same pixels must be dark there, so the brightness comes
        // from the stars and not from the lattice or gradient.
        const Surface onyx = paintBack("onyx", w, h, none);
        const auto stars = visibleStars(w, h);
        // Without enough stars the loop below would pass having checked next to nothing.
        ASSERT_GE(stars.size(), 3u);
        const auto isStar = [&](int x, int y) {
            for (const auto& [sx, sy] : stars) {
                if (x >= sx && x < sx + 2 && y >= sy && y < sy + 2) return true;
            }
            return false;
        };
        // The distance is taken from the middle of the 2 x 2 star, hence the + 1. At 206 x 288
        // star 3 at (111, 159) is about 18 from the centre, under the limit of 51.5, and is
        // skipped.
        for (const auto& [x, y] : stars) {
            // Skip stars under the centre disc.
            if (std::hypot(x + 1 - w / 2.0, y + 1 - h / 2.0) < 0.25 * w) continue;
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                const Pixel p = pixelAt(starry.get(), x + dx, y + dy);
                EXPECT_GT(p.r + p.g + p.b, 3 * 200) << x + dx << "," << y + dy;
                const Pixel plain = pixelAt(onyx.get(), x + dx, y + dy);
                EXPECT_LT(plain.r + plain.g + plain.b, 3 * 160);
            }
            // Pixels just outside the square, on its four sides and one diagonal, must be dark,
            // which pins the star to two pixels at each image size. A neighbour that belongs to
            // another star proves nothing and is passed over.
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {2, 2}}) {
                if (isStar(x + dx, y + dy)) continue;
                const Pixel p = pixelAt(starry.get(), x + dx, y + dy);
                EXPECT_LT(p.r + p.g + p.b, 3 * 160) << x + dx << "," << y + dy;
            }
        }
        // Away from the stars the field is the plain night gradient.
        const auto [cx, cy] = clearOfLattice(w, h, w / 4, h / 3);
        // clearOfLattice knows nothing of stars, so its pixel may fall on one.
        if (!isStar(cx, cy)) {
            EXPECT_TRUE(near(pixelAt(starry.get(), cx, cy), fieldAt(felt, w, h, cx, cy)));
        }
    }
}

struct MotifCall {
    // An owned copy, because the callback receives a string_view whose text need not outlive the
    // call.
    std::string motif;
    double cx, cy, size;
    Rgb colour, second;
};

TEST(PaintBack, HubBacksUseTheirPaletteAndPaintTheirMotifInTheCentre) {
    std::vector<MotifCall> calls;
    LookBacks looks([&calls](cairo_t* cr, std::string_view motif, double cx, double cy, double size,
                             Rgb colour, Rgb second) {
        calls.push_back({std::string(motif), cx, cy, size, colour, second});
        // Seven radians is a little more than a full turn, so the arc makes a whole disc. Its
        // radius of 6 covers the centre pixel sampled below.
        cairo_arc(cr, cx, cy, 6, 0, 7);
        setSource(cr, colour);
        cairo_fill(cr);
    });
    const LookBack bloom{{hexColour("#ff77aa"), hexColour("#552244")},
                         hexColour("#ffee00"),
                         "sakura",
                         hexColour("#fafafa")};
    looks.registerBack("zq-bloom", bloom);
    looks.registerBack("ruby", bloom);  // a registered back wins over the catalogue

    for (const char* id : {"zq-bloom", "ruby"}) {
        SCOPED_TRACE(id);
        // Drops the previous id's call, so that the count of one and calls[0] belong to this back.
        calls.clear();
        const Surface image = paintBack(id, W, H, looks);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].motif, "sakura");
        EXPECT_DOUBLE_EQ(calls[0].cx, W / 2.0);
        EXPECT_DOUBLE_EQ(calls[0].cy, H / 2.0);
        EXPECT_DOUBLE_EQ(calls[0].size, 0.26 * W);
        // The motif is drawn in the look's light colour, with the accent as the second colour.
        EXPECT_EQ(calls[0].colour, bloom.light);
        EXPECT_EQ(calls[0].second, bloom.accent);

        const auto [x, y] = clearOfLattice(W, H, W / 4, H / 4);
        EXPECT_TRUE(near(pixelAt(image.get(), x, y), fieldAt(bloom.felt, W, H, x, y)));
        EXPECT_TRUE(near(pixelAt(image.get(), W / 2, H / 2), bloom.light));
        // No catalogue disc or chevron.
        const auto [dx, dy] = clearOfLattice(W, H, W / 2, H / 2 - static_cast<int>(0.18 * W));
        EXPECT_TRUE(near(pixelAt(image.get(), dx, dy), fieldAt(bloom.felt, W, H, dx, dy)));
    }
}

TEST(PaintBack, HubBackWithoutAMotifPainterLeavesTheCentrePlain) {
    LookBacks looks;
    const LookBack plain{{hexColour("#336699"), hexColour("#112233")},
                         hexColour("#ffffff"),
                         "snowflake",
                         hexColour("#ffffff")};
    looks.registerBack("zq-plain", plain);
    const Surface image = paintBack("zq-plain", W, H, looks);
    // Ten pixels from the centre both ways is well within the 0.26 W size a motif gets, so
    // anything drawn in its place would be likely to show here.
    const auto [x, y] = clearOfLattice(W, H, W / 2 - 10, H / 2 - 10);
    EXPECT_TRUE(near(pixelAt(image.get(), x, y), fieldAt(plain.felt, W, H, x, y)));
}

TEST(PaintBack, PreviewIsTheBackAt84By118) {
    LookBacks looks;
    looks.registerBack("zq-x", LookBack{{hexColour("#123456"), hexColour("#654321")},
                                        hexColour("#abcdef"),
                                        "moon",
                                        hexColour("#fedcba")});
    // One id of each kind: a plain catalogue back, the one with stars, a registered one and an
    // unknown one. Bytes must match, so a preview scaled down from a larger back would fail.
    for (const char* id : {"kavoru", "starry", "zq-x", "nothing"}) {
        SCOPED_TRACE(id);
        const Surface preview = backPreview(id, looks);
        EXPECT_EQ(cairo_image_surface_get_width(preview.get()), 84);
        EXPECT_EQ(cairo_image_surface_get_height(preview.get()), 118);
        const Surface direct = paintBack(id, 84, 118, looks);
        EXPECT_TRUE(sameImage(preview.get(), direct.get()));
    }
}

}  // namespace
}  // namespace drelko::table
