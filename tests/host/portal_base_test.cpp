/*
 * Checks how the portal's base address is chosen from a default and an ordered list of overrides.
 * Tables feed single overrides to portalBase, then lists of them, and compare the result as exact
 * text. The last test goes through the DRELKO_PORTAL variable, which is state of the whole
 * process, so a guard object saves it first and restores it afterwards.
 */
#include "host/net/portal_base.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace drelko::host {
namespace {

constexpr const char* kDefault = "https://portal.kavoru.com";

TEST(PortalBase, TheFirstUsableOverrideWinsWithoutItsTrailingSlash) {
    struct Case {
        std::string override;
        std::string expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"https://games.example.org//", "https://games.example.org"},
        {"https://games.example.org/kavoru/", "https://games.example.org/kavoru"},
        {"HTTPS://Games.Example.org", "HTTPS://Games.Example.org"},
        // Ignored: the build's default stands.
        {"", kDefault},
        {"/", kDefault},
        {"https://", kDefault},
        {"https:///", kDefault},
        {"https://:8080/", kDefault},
        {"ftp://games.example.org", kDefault},
        {"file:///srv/portal", kDefault},
        {"javascript:alert(1)", kDefault},
        {"games.example.org", kDefault},
        {" https://games.example.org", kDefault},
        {"https://games.example.org/?x=1", kDefault},
        {"https://games.example.org/#top", kDefault},
        {"https://me@games.example.org", kDefault},
    };
    for (const Case& c : cases) {
        // The quotes make an empty override or a leading space visible in a failure message.
        EXPECT_EQ(portalBase(kDefault, {c.override}), c.expected) << '"' << c.override << '"';
    }
}

TEST(PortalBase, OverridesAreTriedInOrderBeforeTheDefault) {
    EXPECT_EQ(portalBase(kDefault), kDefault);
    // The default loses its trailing slash just as an override does.
    EXPECT_EQ(portalBase("https://portal.kavoru.com/"), kDefault);
    EXPECT_EQ(portalBase(kDefault, {"https://a.example", "https://b.example"}),
              "https://a.example");
    EXPECT_EQ(portalBase(kDefault, {"", "javascript:x", "https://b.example/"}),
              "https://b.example");
    EXPECT_EQ(portalBase(kDefault, {"", "nope"}), kDefault);
}

TEST(PortalBase, TheBuiltInAddressIsItselfUsable) {
    const std::string builtIn(builtInPortalBase());
    // Passed as an override with a different default, the built-in address comes back only if it
    // passes the same checks and has no trailing slash to lose.
    EXPECT_EQ(portalBase("https://other.example", {builtIn}), builtIn);
}

// Puts DRELKO_PORTAL back as it was when the test ends.
class PortalEnvironment {
  public:
    PortalEnvironment() {
        // The text is copied, because later setenv calls may invalidate the pointer getenv
        // returned.
        if (const char* value = std::getenv("DRELKO_PORTAL")) saved_ = value;
    }
    ~PortalEnvironment() {
        if (saved_) {
            setenv("DRELKO_PORTAL", saved_->c_str(), 1);
        } else {
            // An unset variable is kept apart from one set to empty text, so it is removed again
            // instead of being left empty.
            unsetenv("DRELKO_PORTAL");
        }
    }
    PortalEnvironment(const PortalEnvironment&) = delete;
    PortalEnvironment& operator=(const PortalEnvironment&) = delete;

  private:
    std::optional<std::string> saved_;
};

TEST(PortalBase, TheEnvironmentOverridesTheBuiltInAddress) {
    // This must be a named object created before the first change: a temporary would restore at
    // once, and a later one would save the test's own value.
    const PortalEnvironment restore;
    unsetenv("DRELKO_PORTAL");
    EXPECT_EQ(portalBaseFromEnvironment(), builtInPortalBase());
    setenv("DRELKO_PORTAL", "http://127.0.0.1:4321/", 1);
    EXPECT_EQ(portalBaseFromEnvironment(), "http://127.0.0.1:4321");
    setenv("DRELKO_PORTAL", "", 1);
    EXPECT_EQ(portalBaseFromEnvironment(), builtInPortalBase());
    // Without a scheme the value is unusable and is passed over like the empty one.
    setenv("DRELKO_PORTAL", "127.0.0.1:4321", 1);
    EXPECT_EQ(portalBaseFromEnvironment(), builtInPortalBase());
}

}  // namespace
}  // namespace drelko::host
