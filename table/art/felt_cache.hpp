#pragma once

#include <string>

#include "table/art/paint_handles.hpp"
#include "table/theme.hpp"

namespace drelko::table {

// The painted background and the size, scale and felt it was painted for.
struct FeltCache {
    Surface image;
    std::string key;  // "" before the first paint
};

// "{W}x{H}x{dpr}|{felt id}", numbers in their shortest form: "1100x800x1|green".
std::string feltKey(double W, double H, double dpr, const ThemeEntry& table);

// The background for the size, scale and felt, painted again only when one of them changed.
cairo_surface_t* feltBackground(FeltCache& cache, double W, double H, double dpr,
                                const ThemeEntry& table);

}  // namespace drelko::table
