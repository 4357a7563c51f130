#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "table/art/font.hpp"
#include "table/art/paint_face.hpp"
#include "tests/table/art_pixels.hpp"

namespace drelko::table {
namespace {

using test::near;
using test::over;
using test::Pixel;
using test::pixelAt;

constexpr int W = 206;  // a 103 x 144 card at scale 2
constexpr int H = 288;

Rgb lerp(Rgb a, Rgb b, double t) {
    const auto mix = [t](int x, int y) { return static_cast<std::uint8_t>(x + (y - x) * t + 0.5); };
    return Rgb{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// The face's paper: a gradient from white at the top left to cream at the bottom right,
// sampled at the centre of pixel (x, y).
Rgb paperAt(int x, int y) {
    const double t = ((x + 0.5) * W + (y + 0.5) * H) / (double{W} * W + double{H} * H);
    return lerp(hexColour("#ffffff"), hexColour("#f1ece0"), t);
}

bool inkish(Pixel p, Rgb ink) {
    return p.a == 255 && std::abs(p.r - ink.r) + std::abs(p.g - ink.g) + std::abs(p.b - ink.b) < 90;
}

struct InkBox {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

InkBox inkIn(cairo_surface_t* image, Rgb ink, int x0, int y0, int x1, int y1) {
    InkBox box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!inkish(pixelAt(image, x, y), ink)) continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

class PaintFace : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { font_ = test::loadBoldFont(); }
    static void TearDownTestSuite() { font_.reset(); }
    static Surface face(int suit, int rank) {
        return paintFace(suit, rank, W, H, font_ ? &*font_ : nullptr);
    }
    void SetUp() override { ASSERT_TRUE(font_.has_value()); }

    static std::optional<CardFont> font_;
};
std::optional<CardFont> PaintFace::font_;

TEST_F(PaintFace, RoundedBodyOnATransparentImage) {
    for (const auto& [suit, rank] : {std::pair{0, 1}, {1, 5}, {2, 10}, {3, 13}, {1, 11}}) {
        SCOPED_TRACE(std::to_string(suit) + "/" + std::to_string(rank));
        const Surface image = face(suit, rank);
        ASSERT_EQ(cairo_image_surface_get_width(image.get()), W);
        ASSERT_EQ(cairo_image_surface_get_height(image.get()), H);
        for (const auto& [x, y] :
             {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}, {3, 3}, {W - 4, H - 4}}) {
            EXPECT_EQ(pixelAt(image.get(), x, y).a, 0) << x << "," << y;
        }
        for (const auto& [x, y] :
             {std::pair{W / 2, 2}, {2, H / 2}, {W - 3, H / 2}, {W / 2, H - 3}}) {
            EXPECT_EQ(pixelAt(image.get(), x, y).a, 255) << x << "," << y;
        }
    }
}

TEST_F(PaintFace, PaperGradientAndInnerBorderTintedByTheSuit) {
    const struct {
        int suit;
        Rgb ink;
        double alpha;
    } cases[] = {
        {0, kBlackInk, 0.12}, {1, kRedInk, 0.14}, {2, kRedInk, 0.14}, {3, kBlackInk, 0.12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suit);
        const Surface image = face(c.suit, 7);
        for (const auto& [x, y] : {std::pair{25, 170}, {30, 260}, {180, 260}, {W / 2, 110}}) {
            EXPECT_TRUE(near(pixelAt(image.get(), x, y), paperAt(x, y))) << x << "," << y;
        }
        // The inner border runs 0.035 w in from every edge; pixel 7 lies wholly under it.
        EXPECT_TRUE(near(pixelAt(image.get(), 7, H / 2), over(c.ink, c.alpha, paperAt(7, H / 2))));
        EXPECT_TRUE(
            near(pixelAt(image.get(), W / 2, H - 8), over(c.ink, c.alpha, paperAt(W / 2, H - 8))));
    }
}

TEST_F(PaintFace, OnePipInInkAndALargerHighlightedAce) {
    const double cx = 0.5 * W;
    const double cy = 0.62 * H;
    for (int suit = 0; suit < 4; ++suit) {
        const Rgb ink = inkOf(suit);
        for (int rank = 1; rank <= 10; ++rank) {
            SCOPED_TRACE(std::to_string(suit) + "/" + std::to_string(rank));
            const Surface image = face(suit, rank);
            // Below the centre, inside the Ace's glyph (0.62 w) but beyond a 2-10's (0.5 w).
            const int below = static_cast<int>(cy + 0.26 * W);
            if (rank == 1) {
                EXPECT_TRUE(near(pixelAt(image.get(), 0.44 * W, 0.58 * H),
                                 over(hexColour("#ffffff"), 0.35, ink)));
                EXPECT_TRUE(near(pixelAt(image.get(), cx, below), ink));
            } else {
                EXPECT_TRUE(near(pixelAt(image.get(), cx, cy), ink));
                EXPECT_TRUE(near(pixelAt(image.get(), cx, below), paperAt(W / 2, below)));
            }
            // No second pip: the card is plain paper left and right of the glyph.
            const int y = static_cast<int>(cy);
            EXPECT_TRUE(near(pixelAt(image.get(), W / 8, y), paperAt(W / 8, y)));
            EXPECT_TRUE(near(pixelAt(image.get(), 7 * W / 8, y), paperAt(7 * W / 8, y)));
        }
    }
}

TEST_F(PaintFace, CornerIndexIsLabelAndSuitAtTheTopOnly) {
    // Height of the ink in the label area, per rank: the 10 is set smaller than every other.
    const auto labelHeight = [](cairo_surface_t* image) {
        const InkBox box = inkIn(image, kBlackInk, 0, 0, static_cast<int>(0.6 * W), W / 2);
        return box.count > 0 ? box.bottom - box.top + 1 : 0;
    };
    const Surface ten = face(0, 10);
    const int tenHeight = labelHeight(ten.get());
    ASSERT_GT(tenHeight, 0);
    for (int rank = 2; rank <= 9; ++rank) {
        SCOPED_TRACE(rank);
        const Surface image = face(0, rank);
        const int height = labelHeight(image.get());
        EXPECT_GT(height, tenHeight);
        EXPECT_NEAR(static_cast<double>(tenHeight) / height, 70.0 / 78.0, 0.06);
    }
    // The label starts at 0.07 w, just inside the inner border.
    const InkBox ace = inkIn(face(3, 1).get(), kBlackInk, 0, 0, static_cast<int>(0.6 * W), W / 2);
    EXPECT_NEAR(ace.left, 0.07 * W, 4);
    EXPECT_GT(ace.top, 0.035 * H);

    // The corner suit at (0.78 w, 0.11 h); nothing mirrored at the bottom.
    for (int suit = 0; suit < 4; ++suit) {
        const Surface image = face(suit, 4);
        EXPECT_TRUE(near(pixelAt(image.get(), 0.78 * W, 0.11 * H), inkOf(suit)));
        EXPECT_EQ(inkIn(image.get(), inkOf(suit), 0, static_cast<int>(0.8 * H), W, H).count, 0);
    }
}

TEST_F(PaintFace, PictureCardsHavePanelFrameLetterAndCrownOnQueenAndKing) {
    const double px = 0.16 * W, py = 0.3 * H, pw = 0.68 * W, ph = 0.6 * H;
    const double g = 0.5 * pw;
    const double crownY = py + 0.24 * ph + 0.1 * g;
    for (int suit = 0; suit < 4; ++suit) {
        const Rgb ink = inkOf(suit);
        const bool red = suit == 1 || suit == 2;
        for (int rank = 11; rank <= 13; ++rank) {
            SCOPED_TRACE(std::to_string(suit) + "/" + std::to_string(rank));
            const Surface image = face(suit, rank);
            const Pixel crown = pixelAt(image.get(), 0.5 * W, crownY);
            if (rank == 11) {
                EXPECT_GT(crown.b, 180);  // the pale panel, no crown
            } else {
                EXPECT_TRUE(near(crown, hexColour("#ffcf4a")));
            }

            // The panel's ground is pink on red cards and blue-grey on black ones.
            const Pixel ground = pixelAt(image.get(), px + 0.1 * pw, py + 0.15 * ph);
            EXPECT_EQ(ground.a, 255);
            if (red) {
                EXPECT_GT(ground.r, ground.b);
            } else {
                EXPECT_GT(ground.b, ground.r);
            }

            // The gold frame on the panel's left edge, from its diagonal gradient.
            const double t = (0.5 * ph * ph) / (pw * pw + ph * ph);
            EXPECT_TRUE(near(pixelAt(image.get(), px, py + ph / 2),
                             lerp(hexColour("#fff0b0"), hexColour("#d9a63a"), t / 0.5), 4));

            // The letter, centred on (0.5 w, py + 0.66 ph): looked for below the crown (whose
            // outline is near-black on every card) and between the two small suits, in a box
            // centred on the letter's place.
            const InkBox letter = inkIn(
                image.get(), ink, static_cast<int>(px + 0.3 * pw), static_cast<int>(py + 0.4 * ph),
                static_cast<int>(px + 0.7 * pw) + 1, static_cast<int>(py + 0.92 * ph));
            EXPECT_GT(letter.count, 400);
            EXPECT_NEAR((letter.left + letter.right) / 2.0, 0.5 * W, 0.05 * W);
            EXPECT_NEAR((letter.top + letter.bottom) / 2.0, py + 0.66 * ph, 0.05 * W);

            // Two small suits near the panel's foot.
            EXPECT_TRUE(near(pixelAt(image.get(), px + 0.2 * pw, py + 0.88 * ph), ink));
            EXPECT_TRUE(near(pixelAt(image.get(), px + 0.8 * pw, py + 0.88 * ph), ink));
        }
    }
}

TEST_F(PaintFace, TextFallsBackToASystemFaceWithoutTheCardFont) {
    const Surface withFont = face(1, 8);
    const Surface without = paintFace(1, 8, W, H, nullptr);
    const InkBox label = inkIn(without.get(), kRedInk, 0, 0, static_cast<int>(0.6 * W), W / 2);
    EXPECT_GT(label.count, 200);
    int differing = 0;
    for (int y = 0; y < W / 2; ++y) {
        for (int x = 0; x < static_cast<int>(0.6 * W); ++x) {
            const Pixel a = pixelAt(withFont.get(), x, y);
            const Pixel b = pixelAt(without.get(), x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    EXPECT_GT(differing, 50);
}

TEST(PaintFaceLabels, RankLabels) {
    const char* labels[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (int rank = 1; rank <= 13; ++rank) EXPECT_EQ(rankLabel(rank), labels[rank - 1]);
    EXPECT_EQ(rankLabel(0), "");
    EXPECT_EQ(rankLabel(14), "");
    EXPECT_EQ(inkOf(0), hexColour("#1d2333"));
    EXPECT_EQ(inkOf(1), hexColour("#d6253a"));
    EXPECT_EQ(inkOf(2), hexColour("#d6253a"));
    EXPECT_EQ(inkOf(3), hexColour("#1d2333"));
}

}  // namespace
}  // namespace drelko::table
