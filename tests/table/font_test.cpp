#include <gtest/gtest.h>

#include <vector>

#include "table/art/font.hpp"
#include "table/art/paint_handles.hpp"
#include "tests/table/art_pixels.hpp"

// Text painted without the card font goes through Cairo's system font lookup, which keeps
// fontconfig patterns in process-wide caches that are never freed. The leak checker is told to
// ignore fontconfig's own allocations; nothing here allocates through fontconfig directly.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace drelko::table {
namespace {

TEST(ArtFont, LoadsTheBoldFaceFromBytes) {
    for (const char* file : {"Fredoka_700Bold.ttf", "Fredoka_600SemiBold.ttf"}) {
        SCOPED_TRACE(file);
        const auto bytes = readFontFile(test::fontsFolder() / file);
        ASSERT_TRUE(bytes.has_value());
        const auto font = loadCardFont(*bytes);
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->family(), "Fredoka");
        EXPECT_EQ(cairo_font_face_status(font->face()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_font_face_get_type(font->face()), CAIRO_FONT_TYPE_FT);
    }
    EXPECT_EQ(test::loadBoldFont()->style(), "Bold");
}

TEST(ArtFont, RefusesWhatIsNotAFont) {
    const std::vector<std::byte> empty;
    const std::vector<std::byte> garbage(4096, std::byte{0x5a});
    EXPECT_FALSE(loadCardFont(empty).has_value());
    EXPECT_FALSE(loadCardFont(garbage).has_value());
    EXPECT_FALSE(readFontFile(test::fontsFolder() / "no-such-font.ttf").has_value());
}

// The face keeps its own copy of the bytes and outlives the CardFont inside Cairo's caches.
TEST(ArtFont, DrawsAfterTheBytesAndTheFontAreGone) {
    auto bytes = readFontFile(test::fontsFolder() / "Fredoka_700Bold.ttf");
    ASSERT_TRUE(bytes.has_value());
    auto font = loadCardFont(*bytes);
    ASSERT_TRUE(font.has_value());
    bytes.reset();

    const Surface image = newImage(120, 80);
    const Context cr = newContext(image.get());
    cairo_set_font_face(cr.get(), font->face());
    font.reset();  // the context still holds the face
    cairo_set_font_size(cr.get(), 60);
    cairo_move_to(cr.get(), 10, 65);
    cairo_show_text(cr.get(), "K");
    EXPECT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
    int inked = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) inked += test::pixelAt(image.get(), x, y).a > 128;
    }
    EXPECT_GT(inked, 300);
}

}  // namespace
}  // namespace drelko::table
