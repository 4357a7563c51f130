#pragma once

#include <cairo.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "table/art/paint_handles.hpp"

namespace drelko::table {

// The typeface card text is painted in: a FreeType face made from TrueType bytes, wrapped as a
// Cairo font face. The font keeps its own copy of the bytes, so the caller's buffer may go.
class CardFont {
  public:
    cairo_font_face_t* face() const { return face_.get(); }
    const std::string& family() const { return family_; }
    const std::string& style() const { return style_; }

  private:
    friend std::optional<CardFont> loadCardFont(std::span<const std::byte> ttf);
    CardFont(FontFace face, std::string family, std::string style)
        : face_(std::move(face)), family_(std::move(family)), style_(std::move(style)) {}

    FontFace face_;
    std::string family_;
    std::string style_;
};

// The first face in the font file's bytes, or none when FreeType cannot read them.
std::optional<CardFont> loadCardFont(std::span<const std::byte> ttf);

// The whole file, or none when it cannot be read.
std::optional<std::vector<std::byte>> readFontFile(const std::filesystem::path& path);

}  // namespace drelko::table
