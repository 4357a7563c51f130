#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drelko::engine {

// A deal's seed exactly as it was given: any integer that fits in 64 bits, signed or
// unsigned. Deals use it reduced to unsigned 32 bits (two's complement for negatives).
struct Seed {
    std::uint64_t bits = 0;  // two's complement when negative
    bool negative = false;

    constexpr Seed() = default;
    constexpr Seed(std::uint64_t value) : bits(value) {}  // NOLINT: seeds are plain numbers
    static constexpr Seed fromSigned(std::int64_t value) {
        Seed s(static_cast<std::uint64_t>(value));
        s.negative = value < 0;
        return s;
    }

    constexpr std::uint32_t reduced() const { return static_cast<std::uint32_t>(bits); }
    constexpr std::int64_t asSigned() const { return static_cast<std::int64_t>(bits); }

    std::string text() const {
        return negative ? std::to_string(asSigned()) : std::to_string(bits);
    }

    friend constexpr bool operator==(const Seed&, const Seed&) = default;
};

// Reads a decimal integer in the signed or unsigned 64-bit range; none for anything else.
inline std::optional<Seed> parseSeed(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (text.front() == '-') {
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end != last) return std::nullopt;
        return Seed::fromSigned(v);
    }
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) return std::nullopt;
    return Seed(v);
}

}  // namespace drelko::engine
