/*
 * Checks the cache of painted card images: 52 faces and one back, kept for one pixel size and one
 * back id. Tests build into the same CardArt repeatedly and compare image pointers to see what was
 * kept, then compare pixels with a freshly painted image to see that the content is right. A new
 * size repaints everything, a new back id repaints the back alone, and a back registered again
 * under its old id shows after the next repaint.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "table/art/card_art.hpp"
#include "table/art/font.hpp"
#include "table/art/look_backs.hpp"
#include "table/art/paint_back.hpp"
#include "table/art/paint_face.hpp"
#include "tests/table/art_pixels.hpp"

namespace drelko::table {
namespace {

// Image pointers of a cache, to tell kept images from repainted ones.
struct Snapshot {
    // The pointers are not owned and may dangle after the next build, so they are compared but
    // never dereferenced. Two cards sharing one image would make the set smaller than 52.
    std::set<cairo_surface_t*> faces;
    cairo_surface_t* back = nullptr;
};

Snapshot snapshotOf(const CardArt& art) {
    Snapshot s;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) s.faces.insert(faceImage(art, suit, rank));
    }
    s.back = art.back.get();
    return s;
}

// Cairo may hold back drawing, so both images are flushed before their bytes are read. The sizes
// are compared first because the byte count comes from the first image alone; the two must also
// share a pixel format, or their strides could differ.
bool sameImage(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int h = cairo_image_surface_get_height(a);
    return cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
           h == cairo_image_surface_get_height(b) &&
           std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       static_cast<std::size_t>(h * cairo_image_surface_get_stride(a))) == 0;
}

// A failed ASSERT leaves this helper but not the calling test, which goes on with its own checks.
void expectSizes(const CardArt& art, int w, int h) {
    EXPECT_EQ(art.w, w);
    EXPECT_EQ(art.h, h);
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            cairo_surface_t* face = faceImage(art, suit, rank);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(cairo_image_surface_get_width(face), w);
            EXPECT_EQ(cairo_image_surface_get_height(face), h);
        }
    }
    ASSERT_NE(art.back, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(art.back.get()), w);
    EXPECT_EQ(cairo_image_surface_get_height(art.back.get()), h);
}

// The font is loaded once for the whole suite, while googletest makes a new fixture object for
// each test, so every test starts with an empty cache and no registered backs. If the font cannot
// be loaded, font() is null and is passed on as such to both the cache and the reference painting.
class CardArtCache : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { font_ = test::loadBoldFont(); }
    static void TearDownTestSuite() { font_.reset(); }
    const CardFont* font() const { return font_ ? &*font_ : nullptr; }
    const CardArt& build(double w, double h, std::string_view backId) {
        return cardArt(art_, w, h, backId, looks_, font());
    }

    static std::optional<CardFont> font_;
    LookBacks looks_;
    CardArt art_;
};
std::optional<CardFont> CardArtCache::font_;

TEST_F(CardArtCache, StartsEmpty) {
    const CardArt fresh;
    EXPECT_EQ(fresh.w, 0);
    EXPECT_EQ(fresh.h, 0);
    EXPECT_EQ(fresh.back, nullptr);
    EXPECT_EQ(fresh.backId, "");
}

// Each side is rounded to the nearest pixel, halves going up, and then raised to at least 20 or 28
// by itself, without keeping the proportions: 70.4 * 1.5 = 105.6 gives 106, 19.4 rounds to 19 and
// is raised to 20, and 5 x 200 becomes 20 x 200.
TEST(CardArtSize, RoundsToDevicePixelsWithAFloor) {
    const struct {
        double width, height;
        int w, h;
    } cases[] = {
        {103 * 2.0, 144 * 2.0, 206, 288},
        {70.4 * 1.5, 98.6 * 1.5, 106, 148},
        {63.6, 89.4, 64, 89},
        {19.4, 27.4, 20, 28},
        {19.5, 27.5, 20, 28},
        {20.5, 28.5, 21, 29},
        {5, 200, 20, 200},
        {200, 5, 200, 28},
        {0, 0, 20, 28},
    };
    const LookBacks looks;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CardArt art;
        const CardArt& built = cardArt(art, c.width, c.height, "kavoru", looks, nullptr);
        // The result is the caller's own cache, updated in place, not a copy.
        EXPECT_EQ(&built, &art);
        expectSizes(art, c.w, c.h);
        EXPECT_EQ(art.backId, "kavoru");
    }
}

TEST_F(CardArtCache, FacesAreTheFiftyTwoCardsWhateverTheGame) {
    build(206, 288, "kavoru");
    expectSizes(art_, 206, 288);
    EXPECT_EQ(snapshotOf(art_).faces.size(), 52u);
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            const Surface expected = paintFace(suit, rank, 206, 288, font());
            EXPECT_TRUE(sameImage(faceImage(art_, suit, rank), expected.get()))
                << suit << "/" << rank;
        }
    }
}

TEST_F(CardArtCache, SameSizeAndBackLeavesEverythingAsItWas) {
    build(206, 288, "ruby");
    const Snapshot before = snapshotOf(art_);
    // All three requests round to 206 x 288, so the cache must compare rounded sizes; comparing
    // the raw values would repaint on tiny layout changes.
    for (const auto& [w, h] : {std::pair{206.0, 288.0}, {205.6, 287.7}, {206.4, 288.2}}) {
        build(w, h, "ruby");
        const Snapshot after = snapshotOf(art_);
        EXPECT_EQ(after.faces, before.faces);
        EXPECT_EQ(after.back, before.back);
    }
}

TEST_F(CardArtCache, SizeChangeRepaintsEveryFaceAndTheBack) {
    build(206, 288, "ruby");
    // Each row is measured against the one before: first both sides change, then the height alone
    // by one pixel, then the width together with the back.
    for (const auto& [w, h, back] :
         {std::tuple{140.0, 196.0, "ruby"}, {140.0, 197.0, "ruby"}, {141.0, 197.0, "forest"}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + back);
        const Snapshot before = snapshotOf(art_);
        build(w, h, back);
        const Snapshot after = snapshotOf(art_);
        for (cairo_surface_t* face : after.faces) EXPECT_EQ(before.faces.count(face), 0u);
        EXPECT_NE(after.back, before.back);
        expectSizes(art_, static_cast<int>(w), static_cast<int>(h));
        EXPECT_EQ(art_.backId, back);
        const Surface expected = paintBack(back, art_.w, art_.h, looks_);
        EXPECT_TRUE(sameImage(art_.back.get(), expected.get()));
    }
}

TEST_F(CardArtCache, BackChangeRepaintsOnlyTheBack) {
    build(206, 288, "kavoru");
    // The last step goes from an unknown id to the first back, which look the same. The back is
    // still repainted, because the id is compared and not the picture.
    for (const char* back : {"starry", "violet", "zq-missing", "kavoru"}) {
        SCOPED_TRACE(back);
        const Snapshot before = snapshotOf(art_);
        build(206, 288, back);
        const Snapshot after = snapshotOf(art_);
        EXPECT_EQ(after.faces, before.faces);
        EXPECT_NE(after.back, before.back);
        EXPECT_EQ(art_.backId, back);
        const Surface expected = paintBack(back, 206, 288, looks_);
        EXPECT_TRUE(sameImage(art_.back.get(), expected.get()));
    }
}

TEST_F(CardArtCache, UnknownBackIdsAreKeptButPaintedAsTheFirstBack) {
    build(206, 288, "no-such-back");
    // The requested id is stored rather than that of the back painted in its place.
    EXPECT_EQ(art_.backId, "no-such-back");
    const Surface first = paintBack("kavoru", 206, 288, looks_);
    EXPECT_TRUE(sameImage(art_.back.get(), first.get()));
}

TEST_F(CardArtCache, ReRegisteredHubBackShowsAfterTheNextSizeChange) {
    const LookBack pink{{hexColour("#ff77aa"), hexColour("#552244")},
                        hexColour("#ffee00"),
                        "sakura",
                        hexColour("#ffffff")};
    const LookBack teal{{hexColour("#22aa99"), hexColour("#114444")},
                        hexColour("#ffffff"),
                        "wave",
                        hexColour("#ffffff")};
    looks_.registerBack("zq-bloom", pink);
    build(206, 288, "zq-bloom");
    // Painted before the id is registered again, so it keeps the old look as a reference for the
    // checks below.
    const Surface pinkBack = paintBack("zq-bloom", 206, 288, looks_);
    EXPECT_TRUE(sameImage(art_.back.get(), pinkBack.get()));

    looks_.registerBack("zq-bloom", teal);
    cairo_surface_t* kept = art_.back.get();
    // Neither the size nor the id has changed, so the cache cannot tell that the look behind the
    // id is new and keeps the old image.
    build(206, 288, "zq-bloom");
    EXPECT_EQ(art_.back.get(), kept);
    EXPECT_TRUE(sameImage(art_.back.get(), pinkBack.get()));

    build(208, 290, "zq-bloom");
    const Surface tealBack = paintBack("zq-bloom", 208, 290, looks_);
    EXPECT_TRUE(sameImage(art_.back.get(), tealBack.get()));
}

}  // namespace
}  // namespace drelko::table
