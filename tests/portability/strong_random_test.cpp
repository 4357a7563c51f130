// Player keys and device ids come from the system's strong random source (libsodium on Linux,
// BCryptGenRandom on Windows).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "hub/player_key.hpp"
#include "hub/strong_random.hpp"

namespace drelko::hub {
namespace {

TEST(StrongRandom, FillsEveryByteAndDiffersFromDrawToDraw) {
    std::vector<std::uint8_t> a(4096, 0);
    std::vector<std::uint8_t> b(4096, 0);
    ASSERT_TRUE(strongRandomBytes(a));
    ASSERT_TRUE(strongRandomBytes(b));
    EXPECT_NE(a, b);
    // 8192 uniform bytes: every one of the 256 values shows up (a miss has odds near 2^-46).
    std::array<int, 256> seen{};
    for (const auto v : a) ++seen[v];
    for (const auto v : b) ++seen[v];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0);
    // The last bytes are filled too, not only a prefix.
    EXPECT_FALSE(std::all_of(a.end() - 16, a.end(), [](std::uint8_t v) { return v == 0; }));
}

TEST(StrongRandom, AnEmptyRequestSucceeds) {
    std::vector<std::uint8_t> none;
    EXPECT_TRUE(strongRandomBytes(none));
}

TEST(StrongRandom, KeyTextUsesTheKeyAlphabetAndRepeatsNot) {
    std::set<std::string> drawn;
    for (int i = 0; i < 50; ++i) {
        const std::string text = randomKeyText(20);
        ASSERT_EQ(text.size(), 20U);
        for (const char c : text) EXPECT_NE(kKeyAlphabet.find(c), std::string_view::npos) << c;
        EXPECT_TRUE(isStoredKey("qk_" + text)) << text;
        drawn.insert(text);
    }
    EXPECT_EQ(drawn.size(), 50U);
}

}  // namespace
}  // namespace drelko::hub
