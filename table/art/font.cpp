#include "table/art/font.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace drelko::table {

namespace {

struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryRelease>;
using Face = std::unique_ptr<FT_FaceRec_, FaceRelease>;

// Everything the FreeType face needs for as long as Cairo uses it. Cairo may keep the font face
// (and so this) alive in its font caches after the CardFont is gone, so the Cairo face owns it.
// Members are destroyed in reverse order: the face, then its library, then the bytes it reads.
struct FaceOwner {
    std::vector<std::byte> bytes;
    Library library;
    Face face;
};

const cairo_user_data_key_t kFaceOwnerKey{};

void releaseFaceOwner(void* owner) {
    std::unique_ptr<FaceOwner>(static_cast<FaceOwner*>(owner)).reset();
}

std::string text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::optional<CardFont> loadCardFont(std::span<const std::byte> ttf) {
    if (ttf.empty()) return std::nullopt;
    auto owner = std::make_unique<FaceOwner>();
    owner->bytes.assign(ttf.begin(), ttf.end());

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    owner->library.reset(library);

    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(owner->bytes.data()),
                           static_cast<FT_Long>(owner->bytes.size()), 0, &face) != 0) {
        return std::nullopt;
    }
    owner->face.reset(face);
    std::string family = text(face->family_name);
    std::string style = text(face->style_name);

    FontFace cairoFace(cairo_ft_font_face_create_for_ft_face(face, 0));
    if (cairo_font_face_status(cairoFace.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    if (cairo_font_face_set_user_data(cairoFace.get(), &kFaceOwnerKey, owner.get(),
                                      releaseFaceOwner) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    owner.release();  // now owned by the Cairo face
    return CardFont(std::move(cairoFace), std::move(family), std::move(style));
}

std::optional<std::vector<std::byte>> readFontFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

}  // namespace drelko::table
