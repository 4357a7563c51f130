// The package download on a thread of its own, against a real server on 127.0.0.1: only a 200
// is taken, redirects are not followed, and a body over the limit or one that stalls is given up.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "host/update/package_download.hpp"
#include "tests/host/http_peer.hpp"
#include "tests/host/main_loop.hpp"
#include "tests/host/signing_tools.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace drelko::host::update;
using namespace drelko::testing;
using namespace std::chrono_literals;

constexpr std::uintmax_t kLimit = 64 * 1024;

// Runs the blocking download beside this thread's main loop, which serves the peer.
std::optional<std::string> download(const std::string& url, const fs::path& file,
                                    const DownloadLimits& limits) {
    auto result =
        std::async(std::launch::async, [&] { return downloadTo(url, file, nullptr, limits); });
    runMainLoopUntil([&] { return result.wait_for(0ms) == std::future_status::ready; }, 20000);
    return result.get();
}

// A body sent in chunks, with no length announced beforehand.
void chunked(SoupServerMessage* msg, std::size_t size) {
    soup_server_message_set_status(msg, 200, nullptr);
    soup_message_headers_set_encoding(soup_server_message_get_response_headers(msg),
                                      SOUP_ENCODING_CHUNKED);
    SoupMessageBody* body = soup_server_message_get_response_body(msg);
    const std::string chunk(4096, 'c');
    for (std::size_t sent = 0; sent < size; sent += chunk.size()) {
        soup_message_body_append(body, SOUP_MEMORY_COPY, chunk.data(),
                                 std::min(chunk.size(), size - sent));
    }
    soup_message_body_complete(body);
}

TEST(PackageDownload, TakesOnlyAWholePackageWithinTheLimitFromTheAddressItself) {
    HttpPeer peer;
    ASSERT_TRUE(peer.listening());
    const std::string small(1000, 's');
    peer.on("/small", [&](SoupServerMessage* m) { HttpPeer::reply(m, 200, small); });
    peer.on("/exact",
            [](SoupServerMessage* m) { HttpPeer::reply(m, 200, std::string(kLimit, 'e')); });
    peer.on("/large",
            [](SoupServerMessage* m) { HttpPeer::reply(m, 200, std::string(kLimit + 1, 'l')); });
    peer.on("/chunked-large", [](SoupServerMessage* m) { chunked(m, kLimit + 4096); });
    peer.on("/chunked-small", [](SoupServerMessage* m) { chunked(m, 10000); });
    peer.on("/moved", [&](SoupServerMessage* m) {
        soup_server_message_set_redirect(m, 302, peer.url("/small").c_str());
    });
    peer.on("/stalls", [](SoupServerMessage* m) { HttpPeer::stallBody(m, "the first bytes"); });

    struct Case {
        const char* path;
        std::optional<std::string> failure;  // the start of the reason; none: downloaded
        std::uintmax_t size;                 // what the file holds when downloaded
    };
    const std::vector<Case> cases = {
        {"/small", std::nullopt, 1000},
        {"/exact", std::nullopt, kLimit},
        {"/chunked-small", std::nullopt, 10000},
        {"/large", "the package is larger than", 0},
        {"/chunked-large", "the package is larger than", 0},
        {"/moved", "the package could not be fetched: status 302", 0},
        {"/missing", "the package could not be fetched: status 404", 0},
        {"/stalls", "the package download broke off", 0},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path file = folder / "package";
        writeFile(file, "");
        const auto failure = download(peer.url(c.path), file, {kLimit, 1s});
        if (!c.failure) {
            EXPECT_EQ(failure, std::nullopt) << *failure;
            EXPECT_EQ(fs::file_size(file), c.size);
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_TRUE(failure->starts_with(*c.failure)) << *failure;
        }
    }
    // The redirect was reported, never followed: /small was asked for only by its own case.
    int smallAsked = 0;
    for (const auto& seen : peer.seen()) smallAsked += seen.path == "/small" ? 1 : 0;
    EXPECT_EQ(smallAsked, 1);
}

TEST(PackageDownload, NoAddressOrNoServerIsAFailure) {
    TempFolder folder;
    const auto invalid = download("not an address", folder / "p", {});
    ASSERT_TRUE(invalid.has_value());
    EXPECT_EQ(*invalid, "the package address is not valid");
    // Nothing listens on port 1 of the loopback.
    const auto refused = download("http://127.0.0.1:1/p", folder / "p", {});
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->starts_with("the package could not be fetched: ")) << *refused;
}

}  // namespace
