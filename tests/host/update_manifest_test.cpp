// The update check's reading of the portal's answer: version order, the placeholders of the
// endpoint, RFC 3339 dates and the manifest's every way of offering, or failing to offer, a
// package for this platform.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "host/update/endpoint_address.hpp"
#include "host/update/minisign.hpp"
#include "host/update/semantic_version.hpp"
#include "host/update/update_manifest.hpp"
#include "host/update/update_settings.hpp"

namespace {

using namespace drelko::host::update;
using drelko::platform::HttpAnswer;

// The form, tar.gz, is a separate part of the key: a manifest may list linux-x86_64-tar.gz, or
// linux-x86_64 alone, and both are matched against this value in the tests below.
const PlatformKey kLinux{"linux", "x86_64", "tar.gz"};

TEST(SemanticVersion, OrdersAsSemanticVersionsDo) {
    struct Case {
        const char* older;
        const char* newer;
    };
    // Identifiers after the hyphen compare one by one: digits by value, so beta.2 comes before
    // beta.11, and a numeric one before one with letters, so rc.1 comes before rc.1a. When one
    // list is the start of the other, the shorter is older, as alpha is to alpha.1. A pre-release
    // of a later version, 0.4.0-rc.1, still beats 0.3.0.
    const Case cases[] = {
        {"0.3.0", "0.10.0"},  // numbers, not text
        {"0.3.0", "0.3.1"},
        {"0.9.9", "1.0.0"},
        {"1.0.0-rc.1", "1.0.0"},  // a pre-release comes before its release
        {"1.0.0-alpha", "1.0.0-alpha.1"},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta"},
        {"1.0.0-beta.2", "1.0.0-beta.11"},
        {"1.0.0-rc.1", "1.0.0-rc.1a"},
        {"0.3.0", "0.4.0-rc.1"},
    };
    for (const Case& c : cases) {
        const auto older = parseVersion(c.older);
        const auto newer = parseVersion(c.newer);
        // Both must parse before the comparisons below dereference them; an empty optional there
        // would be undefined behaviour.
        ASSERT_TRUE(older && newer) << c.older << " / " << c.newer;
        EXPECT_LT(*older, *newer) << c.older << " < " << c.newer;
        // The reverse direction is checked as well, so a comparison that is right in one direction
        // but inconsistent in the other fails.
        EXPECT_GT(*newer, *older) << c.newer << " > " << c.older;
    }
    // Build metadata names a build, not a release.
    EXPECT_EQ(*parseVersion("1.2.3+linux.5"), *parseVersion("1.2.3"));
}

// The whole text must be a version: three numbers without leading zeros, and no empty identifier
// after a hyphen, dot or plus. The last entry has twenty nines and does not fit in 64 bits, so it
// must be refused and not wrap round to some smaller number.
TEST(SemanticVersion, RefusesWhatIsNotOne) {
    for (const char* text :
         {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b", "v1.2.3",
          "1.2.3-a b", "1.2.3+", "../1.2.3", "1.2.3/x", "99999999999999999999.0.0"}) {
        EXPECT_FALSE(parseVersion(text)) << '"' << text << '"';
    }
}

TEST(EndpointAddress, ReplacesPlaceholdersInBothForms) {
    // The order is current version, target, arch, bundle type, as the second case below shows: it
    // expands to /u/linux/x86_64/0.3.0?t=tar.gz.
    const EndpointValues values{"0.3.0", "linux", "x86_64", "tar.gz"};
    struct Case {
        const char* endpoint;
        const char* expected;
    };
    // Braces may arrive percent-encoded, with hex digits in either case, and opening and closing
    // pairs may differ in case. An unknown name and a placeholder that is not closed stay in the
    // address as written.
    const Case cases[] = {
        {"/updates/drelko/linux.json", "/updates/drelko/linux.json"},
        {"/u/{{target}}/{{arch}}/{{current_version}}?t={{bundle_type}}",
         "/u/linux/x86_64/0.3.0?t=tar.gz"},
        {"/u/%7B%7Btarget%7D%7D-%7b%7barch%7d%7d/%7B%7Bcurrent_version%7D%7D",
         "/u/linux-x86_64/0.3.0"},
        {"/u/{{unknown}}/{{target", "/u/{{unknown}}/{{target"},
    };
    for (const Case& c : cases) EXPECT_EQ(expandEndpoint(c.endpoint, values), c.expected);
    // A value cannot reshape the address it goes into.
    EXPECT_EQ(expandEndpoint("/u/{{target}}", {"", "a/../b?c", "", ""}), "/u/a%2F..%2Fb%3Fc");
}

// An endpoint that is a path gets the portal's base put before it, so the same setting works on
// whichever portal the game talks to.
TEST(EndpointAddress, APathIsOnThePortalInUse) {
    EXPECT_EQ(endpointAddress("/updates/drelko/linux.json", "http://127.0.0.1:8080"),
              "http://127.0.0.1:8080/updates/drelko/linux.json");
    // An endpoint with its own scheme and host is kept whole, and the portal's base plays no part.
    EXPECT_EQ(endpointAddress("https://portal.test/u.json", "http://127.0.0.1:8080"),
              "https://portal.test/u.json");
}

TEST(Rfc3339, TellsDatesFromOtherText) {
    // Accepted variants: lower-case t and z, a space between date and time, a fraction of a
    // second, a leap second of 60, and 29 February in 2024, which is a leap year.
    for (const char* good : {"2026-11-28T00:00:00Z", "2026-11-28t23:59:60z",
                             "2024-02-29T12:00:00.123+05:30", "2026-01-01 08:00:00-08:00"}) {
        EXPECT_TRUE(isRfc3339(good)) << good;
    }
    // The calendar is checked along with the shape: month 13, hour 24 and 29 February 2025 do not
    // exist. A zone is required, an offset needs its colon, a decimal point needs digits after it,
    // and nothing may follow the zone.
    for (const char* bad : {"", "2026-11-28", "2026-11-28T00:00:00", "2026-13-01T00:00:00Z",
                            "2025-02-29T00:00:00Z", "2026-11-28T24:00:00Z", "2026-11-28T00:00:00.Z",
                            "2026-11-28T00:00:00+0100", "yesterday", "2026-11-28T00:00:00Zjunk"}) {
        EXPECT_FALSE(isRfc3339(bad)) << bad;
    }
}

// One manifest answer and the status its check ends with.
struct ManifestCase {
    const char* name;
    HttpAnswer answer;
    // The text describe() gives for the result: "current", "update" with the version, or "error:"
    // with the reason.
    std::string status;
};

// An answer that arrived with status 200. The last member stays empty here; the dropped connection
// below fills it with the transport's message and has status 0.
HttpAnswer served(const std::string& body) {
    return {200, body, {}};
}

// A fragment, not a document: the cases put it between their own opening fields and closing brace.
// Its key names no package form, so it also shows that the plain linux-x86_64 key is enough.
const std::string kPackage =
    R"("platforms": {"linux-x86_64": {"url": "https://portal.test/p.tar.gz", "signature": "c2ln"}})";

TEST(UpdateManifest, EachAnswerEndsWithItsStatus) {
    // Rows about the version or the date carry a usable package, so nothing but the field under
    // test can decide their status. A manifest without platforms may hold url and signature at the
    // top level. A bad status, a lost connection, text that is not JSON, JSON of the wrong shape
    // and an unreadable version share one message.
    const ManifestCase cases[] = {
        {"same version", served(R"({"version": "0.3.0", )" + kPackage + "}"), "current"},
        {"older version", served(R"({"version": "0.2.9", )" + kPackage + "}"), "current"},
        {"pre-release of this version", served(R"({"version": "0.3.0-rc.1", )" + kPackage + "}"),
         "current"},
        {"numerically newer", served(R"({"version": "0.10.0", )" + kPackage + "}"),
         "update 0.10.0"},
        {"newer without this platform",
         served(
             R"({"version": "0.4.0", "platforms": {"windows-x86_64": {"url": "u", "signature": "s"}}})"),
         "error: the release has no package for linux-x86_64"},
        {"platform without url",
         served(R"({"version": "0.4.0", "platforms": {"linux-x86_64": {"signature": "s"}}})"),
         "error: the `url` field was not set on the updater response"},
        {"platform without signature",
         served(R"({"version": "0.4.0", "platforms": {"linux-x86_64": {"url": "u"}}})"),
         "error: the `signature` field was not set on the updater response"},
        {"top-level package", served(R"({"version": "0.4.0", "url": "u", "signature": "s"})"),
         "update 0.4.0"},
        {"top-level without signature", served(R"({"version": "0.4.0", "url": "u"})"),
         "error: the `signature` field was not set on the updater response"},
        {"bad pub_date",
         served(R"({"version": "0.4.0", "pub_date": "28/11/2026", )" + kPackage + "}"),
         "error: invalid value for `pub_date`: 28/11/2026"},
        {"pub_date not text", served(R"({"version": "0.4.0", "pub_date": 5, )" + kPackage + "}"),
         "error: invalid value for `pub_date`: 5"},
        {"not JSON", served("<html>portal maintenance</html>"),
         "error: Could not fetch a valid release JSON from the remote"},
        {"JSON but no object", served("[1, 2]"),
         "error: Could not fetch a valid release JSON from the remote"},
        {"version not semantic", served(R"({"version": "four", )" + kPackage + "}"),
         "error: Could not fetch a valid release JSON from the remote"},
        {"not found",
         {404, "no such path", {}},
         "error: Could not fetch a valid release JSON from the remote"},
        {"connection dropped",
         {0, {}, "Connection terminated unexpectedly"},
         "error: Could not fetch a valid release JSON from the remote"},
    };
    for (const ManifestCase& c : cases) {
        // The running version is 0.3.0 throughout, so 0.3.0-rc.1 counts as older and 0.10.0 as
        // newer.
        EXPECT_EQ(describe(readManifest(c.answer, "0.3.0", kLinux)), c.status) << c.name;
    }
}

TEST(UpdateManifest, AnOfferCarriesTheRecordAndThisPlatformsPackage) {
    const std::string body = R"({"version": "0.4.0", "notes": "Faster deals.",
        "pub_date": "2026-12-01T10:00:00Z", "platforms": {
        "windows-x86_64": {"url": "https://portal.test/w.exe", "signature": "dw=="},
        "linux-x86_64-appimage": {"url": "https://portal.test/l.AppImage", "signature": "YQ=="},
        "linux-x86_64-tar.gz": {"url": "https://portal.test/l.tar.gz", "signature": "dA=="}}})";
    const CheckAnswer answer = readManifest(served(body), "0.3.0", kLinux);
    const auto* offer = std::get_if<UpdateOffer>(&answer);
    // Stops here with the status text if there is no offer, since the lines below read through the
    // pointer.
    ASSERT_NE(offer, nullptr) << describe(answer);
    EXPECT_EQ(offer->currentVersion, "0.3.0");
    EXPECT_EQ(offer->version, "0.4.0");
    EXPECT_EQ(offer->date, "2026-12-01T10:00:00Z");
    EXPECT_EQ(offer->body, "Faster deals.");
    // Our own package form wins over another form for the same system.
    EXPECT_EQ(offer->url, "https://portal.test/l.tar.gz");
    EXPECT_EQ(offer->signature, "dA==");
    // The offer keeps the manifest's whole JSON, including the platforms that were not chosen.
    EXPECT_EQ(offer->rawJson["platforms"].size(), 3u);

    // Without our form, any form of this system and processor serves; never another system's.
    const CheckAnswer other =
        readManifest(served(body), "0.3.0", PlatformKey{"linux", "x86_64", "deb"});
    ASSERT_TRUE(std::holds_alternative<UpdateOffer>(other));
    EXPECT_EQ(std::get<UpdateOffer>(other).url, "https://portal.test/l.AppImage");
    const CheckAnswer windows =
        readManifest(served(body), "0.3.0", PlatformKey{"windows", "x86_64", "nsis"});
    // The windows key names no form, so it serves a program packaged as nsis too.
    ASSERT_TRUE(std::holds_alternative<UpdateOffer>(windows));
    EXPECT_EQ(std::get<UpdateOffer>(windows).url, "https://portal.test/w.exe");
}

TEST(UpdateSettings, TheCheckRunsUnlessADeveloperOrATestRunsTheGame) {
    struct Case {
        bool developer;
        bool automation;
        // Unset is distinct from a given value: nullopt leaves the decision to the two flags.
        std::optional<std::string_view> forced;
        bool wanted;
    };
    // Either flag alone turns the check off. A forced "1" turns it on even with both set, and "0"
    // turns it off with neither set. Other text such as "yes" does not turn it on.
    const Case cases[] = {
        {false, false, std::nullopt, true}, {true, false, std::nullopt, false},
        {false, true, std::nullopt, false}, {true, true, "1", true},
        {false, false, "0", false},         {false, true, "yes", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkWanted(c.developer, c.automation, c.forced), c.wanted)
            << c.developer << c.automation << c.forced.value_or("(unset)");
    }
    // The build's own settings: this version, this platform, a path on the portal.
    const UpdateSettings built = builtInUpdateSettings();
    // These values are pinned to the build, so a new version number or another build platform
    // needs this test changed along with it.
    EXPECT_EQ(built.runningVersion, "0.3.0");
    EXPECT_EQ(built.platform.prefix(), "linux-x86_64");
    EXPECT_EQ(built.endpoint, "/updates/drelko/linux.json");
    EXPECT_EQ(built.publicKey.size(), 152u);
    // The key is kept as text and parsed when needed; a key that did not parse could not verify a
    // package, which is why the test parses it here.
    EXPECT_TRUE(std::holds_alternative<MinisignPublicKey>(readPublicKey(built.publicKey)));
}

}  // namespace
