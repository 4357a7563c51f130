/*
 * Holds one painted background together with a text key of its inputs, and repaints when the key
 * differs.
 */
#include "table/art/felt_cache.hpp"

#include <array>
#include <charconv>

#include "table/art/felt.hpp"

namespace drelko::table {

namespace {

std::string number(double value) {
    std::array<char, 32> buffer{};
    // The shortest form reads back to the same double, so different sizes give different keys, and
    // it ignores the locale.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace

std::string feltKey(double W, double H, double dpr, const ThemeEntry& table) {
    return number(W) + "x" + number(H) + "x" + number(dpr) + "|" + table.id;
}

cairo_surface_t* feltBackground(FeltCache& cache, double W, double H, double dpr,
                                const ThemeEntry& table) {
    std::string key = feltKey(W, H, dpr, table);
    if (!cache.image || cache.key != key) {
        // The key is stored after painting, so a paint that throws does not mark the old image as
        // current. The returned pointer is borrowed from the cache.
        cache.image = paintFelt(W, H, dpr, table);
        cache.key = std::move(key);
    }
    return cache.image.get();
}

}  // namespace drelko::table
