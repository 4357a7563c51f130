// The update check of one run, over real HTTP on 127.0.0.1: the hub's clock starts it, the
// game's client fetches the manifest through the network policy, a thread of its own fetches,
// verifies and installs the package into a versioned installation in a temporary folder, and
// the hub ends up with the status, and the notice when an update was found.
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/net/network_policy.hpp"
#include "host/net/soup_http_client.hpp"
#include "host/store/sqlite_store.hpp"
#include "host/update/update_runner.hpp"
#include "hub/hub.hpp"
#include "hub/other_games.hpp"
#include "tests/host/http_peer.hpp"
#include "tests/host/installed_layout.hpp"
#include "tests/host/main_loop.hpp"
#include "tests/host/signing_tools.hpp"
#include "tests/host/tar_builder.hpp"
#include "tests/hub/hub_doubles.hpp"
#include "tests/hub/hub_fixtures.hpp"
#include "tests/support/manual_clock.hpp"
#include "tests/support/manual_timers.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace drelko::host::update;
using namespace drelko::testing;

// The same path as the built-in endpoint, which runCheck leaves unchanged. If the endpoint
// changes, this must follow, or the peer would not answer the check with the manifest a test set
// up.
constexpr const char* kManifestPath = "/updates/drelko/linux.json";
constexpr const char* kPackagePath = "/updates/drelko/drelko-0.4.0-linux-x86_64.tar.gz";
constexpr const char* kNotice = "Updating drelko to version 0.4.0…";

// The file is read when the request comes, so a test that rewrites the package after signing it
// has the changed bytes served.
void serveFile(SoupServerMessage* msg, const fs::path& file) {
    HttpPeer::reply(msg, 200, fileText(file), "application/octet-stream");
}

// Ends the exchange by closing the connection before any answer.
void dropConnection(SoupServerMessage* msg) {
    // Stealing the connection takes it away from the server, which then sends no response on it.
    // The caller owns the stream from here on and has to release it after closing.
    GIOStream* stream = soup_server_message_steal_connection(msg);
    g_io_stream_close(stream, nullptr, nullptr);
    g_object_unref(stream);
}

// Each test gets a fresh folder, peer and installation. SetUp prepares them, a test puts a
// manifest on the peer, and runCheck drives one whole check, with timers moved by hand and HTTP
// served by the real main loop. The tests then look at the status, the notices, the peer's
// requests and the installed files.
class UpdateRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies may rely on the
        // keys and the package being there.
        if (!haveMinisign()) GTEST_SKIP() << "minisign is not installed (scripts/bootstrap)";
        ASSERT_TRUE(peer_.listening());
        // The maker's public key replaces the built-in one in runCheck. The stranger's key is just
        // as well formed, so a package signed with it can be refused for its origin alone.
        maker_ = makeKeyPair(folder_.path(), "maker");
        stranger_ = makeKeyPair(folder_.path(), "stranger");
        // The running version, installed in the versioned layout.
        root_ = folder_ / "prefix/lib/drelko";
        drelko::testing::installRunningVersion(root_, "old");
        // The release on offer.
        package_ = folder_ / "drelko-0.4.0.tar.gz";
        // The program prints "new", which lets a test run the installed file and see that it is
        // this package's.
        ASSERT_TRUE(writeTarGz(package_, {tarProgram("drelko", "echo new\n")}));
        peer_.on(kPackagePath, [this](SoupServerMessage* msg) { serveFile(msg, package_); });
    }

    // A manifest offering 0.4.0 at `url` with the signature of the file `signature`.
    std::string offer(const fs::path& signature, const std::string& url) {
        // The signature goes in as the base64 of the whole signature file, which keeps the file's
        // line breaks out of the JSON string.
        return R"({"version": "0.4.0", "pub_date": "2026-12-01T00:00:00Z", "platforms": {)"
               R"("linux-x86_64": {"url": ")" +
               url + R"(", "signature": ")" + base64(fileText(signature)) + R"("}}})";
    }

    // The body is captured by copy because the handler runs later, after the caller's string may
    // be gone. A further call for the same path has to replace the earlier answer; the tests that
    // loop over cases count on it.
    void serveManifest(const std::string& body) {
        peer_.on(kManifestPath,
                 [body](SoupServerMessage* msg) { HttpPeer::reply(msg, 200, body, "text/json"); });
    }

    // Runs the check of one run to its end: the hub's status once it is no longer "installing",
    // or once the installed update asked the window to close.
    std::string runCheck(const fs::path& program) {
        store_ = std::make_unique<drelko::host::SqliteStore>(folder_ / "data");
        hub_ = std::make_unique<drelko::hub::Hub>(
            drelko::hub::HubServices{*store_, clock_, policy_, browser_, clipboard_, presenter_,
                                     timers_},
            settings());
        hub_->init(drelko::hub::fixtures::gameHost());

        UpdateSettings update = builtInUpdateSettings();
        // The secret half of the built-in key is not at hand here, so the test's own key takes its
        // place and the packages signed with it verify.
        update.publicKey = fileText(maker_.publicKey);
        // The last argument is what the runner calls to have the window closed; counting the calls
        // shows whether it asked, and how often.
        runner_ = std::make_unique<UpdateRunner>(
            UpdateRunner::Services{*hub_, timers_, policy_}, update,
            InstallPlace{program, folder_ / "data/updates", peer_.base()}, [this] { ++left_; });
        runner_->start();
        // The peer keeps the requests of earlier checks, so this index marks where those of the
        // present check begin.
        seenFrom_ = peer_.seen().size();
        // One millisecond short of the delay nothing may be requested yet. The 50 ms of main loop
        // after it give a request sent too early the time to reach the peer, where it would be
        // counted.
        timers_.runUntil(clockMs_ + kCheckDelayMs - 1);
        runMainLoopFor(50);
        EXPECT_EQ(peer_.seen().size(), seenFrom_) << "the check started before its time";
        // Timer time carries on from one check to the next within a test: the first is due at
        // kCheckDelayMs, the second at twice that.
        clockMs_ += kCheckDelayMs;
        timers_.runUntil(clockMs_);
        // A failure ends in a status of its own, but a successful installation leaves the status
        // at "installing", so there the request to close the window is the sign of the end. An
        // empty status means that no result has come yet.
        const bool ended = runMainLoopUntil([&] {
            return left_ > 0 ||
                   (!hub_->updateStatus().empty() && hub_->updateStatus() != "installing");
        });
        EXPECT_TRUE(ended) << "status " << hub_->updateStatus();
        return hub_->updateStatus();
    }

    drelko::hub::HubSettings settings() const {
        drelko::hub::HubSettings settings;
        // The hub and the network policy are given the same base, the peer's, so the manifest's
        // address belongs to the portal in use.
        settings.portalBase = peer_.base();
        settings.webSite = "https://maker.test";
        settings.shareBase = "https://share.test/send";
        settings.otherGames = drelko::hub::makerGames();
        settings.developer = true;  // no calendar fetch: the only traffic is the update's
        return settings;
    }

    // The path goes through the version's own folder and not through the current link, which an
    // update moves.
    fs::path runningProgram() const { return root_ / "versions/0.3.0/drelko"; }

    // Whether the last check fetched the package.
    bool packageFetched() const {
        // Matches this one path on the peer: a request for another path, such as the missing
        // package below, does not count as fetched.
        for (std::size_t i = seenFrom_; i < peer_.seen().size(); ++i) {
            if (peer_.seen()[i].path == kPackagePath) return true;
        }
        return false;
    }

    // Nothing was installed: the running version is in use and no package is left behind.
    void expectNothingInstalled() {
        // The link's target is relative to the installation's root, so it is compared as text and
        // not resolved.
        EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/0.3.0");
        EXPECT_FALSE(fs::exists(root_ / "versions/0.4.0"));
        EXPECT_EQ(left_, 0);
        EXPECT_FALSE(runner_->handover().has_value());
        // The download folder need not exist when the check ended before a download; if it does
        // exist, it must be empty.
        if (fs::exists(folder_ / "data/updates")) {
            EXPECT_TRUE(fs::is_empty(folder_ / "data/updates")) << "a package was left behind";
        }
    }

    // The order of the members matters. The policy is built from the client and the peer's base,
    // so both come before it. Members are destroyed in reverse, so the runner goes before the hub,
    // the hub before the store, and the folder with their files goes last.
    TempFolder folder_;
    HttpPeer peer_;
    drelko::host::SoupHttpClient http_;
    drelko::host::NetworkPolicy policy_{http_, peer_.base()};
    ManualClock clock_{drelko::hub::fixtures::noonOn("2026-12-10")};
    ManualTimers timers_;
    RecordingHubPresenter presenter_;
    RecordingBrowser browser_;
    RecordingClipboard clipboard_;
    std::unique_ptr<drelko::host::SqliteStore> store_;
    std::unique_ptr<drelko::hub::Hub> hub_;
    std::unique_ptr<UpdateRunner> runner_;
    int left_ = 0;
    // The time given to timers_, in milliseconds. It is separate from clock_, which gives the hub
    // its date and stays at noon.
    std::int64_t clockMs_ = 0;
    std::size_t seenFrom_ = 0;
    KeyPair maker_;
    KeyPair stranger_;
    fs::path root_;
    fs::path package_;
};

TEST_F(UpdateRunnerTest, AFailedOrNeedlessCheckShowsNothingAndInstallsNothing) {
    struct Case {
        const char* name;
        std::function<void(SoupServerMessage*)> manifest;  // none: the path answers 404
        const char* status;
    };
    const std::vector<Case> cases = {
        {"same version",
         [](SoupServerMessage* msg) {
             HttpPeer::reply(msg, 200, R"({"version": "0.3.0", "platforms": {}})");
         },
         "current"},
        {"not found", {}, "error: Could not fetch a valid release JSON from the remote"},
        {"connection dropped", dropConnection,
         "error: Could not fetch a valid release JSON from the remote"},
        {"not JSON", [](SoupServerMessage* msg) { HttpPeer::reply(msg, 503, "<html>"); },
         "error: Could not fetch a valid release JSON from the remote"},
        {"bad pub_date",
         [](SoupServerMessage* msg) {
             // There is no package in this manifest either, so the expected message also shows
             // that the date is judged first.
             HttpPeer::reply(msg, 200, R"({"version": "0.4.0", "pub_date": "soon"})");
         },
         "error: invalid value for `pub_date`: soon"},
        {"no signature",
         [](SoupServerMessage* msg) {
             HttpPeer::reply(
                 msg, 200, R"({"version": "0.4.0", "platforms": {"linux-x86_64": {"url": "u"}}})");
         },
         "error: the `signature` field was not set on the updater response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.manifest) {
            peer_.on(kManifestPath, c.manifest);
        } else {
            // The 404 is registered explicitly because the peer would otherwise still give the
            // previous case's answer.
            peer_.on(kManifestPath, [](SoupServerMessage* msg) { HttpPeer::reply(msg, 404, ""); });
        }
        EXPECT_EQ(runCheck(runningProgram()), c.status);
        // The list is not cleared between cases, so it has to stay empty through the whole loop.
        // The last two cases name a newer version, yet show no notice, because the manifest is
        // refused before there is an offer.
        EXPECT_TRUE(presenter_.notices.empty());
        EXPECT_FALSE(packageFetched());
        expectNothingInstalled();
    }
}

TEST_F(UpdateRunnerTest, AGenuinePackageIsInstalledAndHandedOver) {
    serveManifest(offer(sign(package_, maker_), peer_.url(kPackagePath)));
    // The status stays at "installing" after success: the new version takes over once the window
    // closes.
    EXPECT_EQ(runCheck(runningProgram()), "installing");
    EXPECT_EQ(left_, 1);
    ASSERT_EQ(presenter_.notices.size(), 1u);
    EXPECT_EQ(presenter_.notices.front(), kNotice);
    ASSERT_TRUE(runner_->handover().has_value());
    // The temporary folder may itself be reached through a link, so the expected path is resolved
    // before it is compared.
    EXPECT_EQ(runner_->handover()->program, fs::canonical(root_) / "versions/0.4.0/drelko");
    EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/0.4.0");
    EXPECT_EQ(runProgram({runner_->handover()->program.string()}).out, "new\n");
    EXPECT_TRUE(fs::is_empty(folder_ / "data/updates")) << "the downloaded package was kept";
}

TEST_F(UpdateRunnerTest, ARefusedPackageLeavesTheNoticeAndTheRunningVersion) {
    struct Case {
        const char* name;
        // A function, so that signing happens inside the loop, after the package has been written
        // afresh for that case.
        std::function<std::string()> manifest;
        const char* status;  // the start of the status
        bool fetched;        // whether the package was downloaded before it was refused
    };
    const std::vector<Case> cases = {
        {"signed by another key",
         [&] { return offer(sign(package_, stranger_), peer_.url(kPackagePath)); },
         "error: the signature was made with another key", true},
        {"package altered after signing",
         [&] {
             // Signed first, altered after: flipping one bit in the middle keeps the size, so the
             // signature check alone can notice it.
             const auto signature = sign(package_, maker_);
             std::string bytes = fileText(package_);
             bytes[bytes.size() / 2] ^= 0x01;
             writeFile(package_, bytes);
             return offer(signature, peer_.url(kPackagePath));
         },
         "error: signature verification failed", true},
        {"package on another host",
         [&] { return offer(sign(package_, maker_), "http://127.0.0.2:9/drelko.tar.gz"); },
         "error: refused: the package address", false},
        {"package missing on the portal",
         [&] { return offer(sign(package_, maker_), peer_.url("/updates/drelko/gone.tar.gz")); },
         "error: the package could not be fetched: status 404", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The altered case leaves a damaged file behind, so the package is rebuilt before each
        // case signs and serves it.
        ASSERT_TRUE(writeTarGz(package_, {tarProgram("drelko", "echo new\n")}));
        serveManifest(c.manifest());
        // The notice appears once an offer is accepted, before the package is fetched, so a
        // refused package still leaves exactly one. Without clearing, the second case would count
        // two.
        presenter_.notices.clear();
        const std::string status = runCheck(runningProgram());
        EXPECT_TRUE(status.starts_with(c.status)) << status;
        ASSERT_EQ(presenter_.notices.size(), 1u);
        EXPECT_EQ(presenter_.notices.front(), kNotice);
        EXPECT_EQ(packageFetched(), c.fetched);
        expectNothingInstalled();
    }
}

TEST_F(UpdateRunnerTest, AProgramOutsideTheVersionedLayoutDownloadsNothing) {
    serveManifest(offer(sign(package_, maker_), peer_.url(kPackagePath)));
    // The offer is genuine, but this program does not lie in a versions folder, so there is
    // nowhere to install beside it. The check must find that out before it spends a download.
    writeFile(folder_ / "build/drelko", "#!/bin/sh\n");
    const std::string status = runCheck(folder_ / "build/drelko");
    EXPECT_TRUE(status.starts_with("error: this copy of drelko")) << status;
    EXPECT_NE(status.find("cannot update itself"), std::string::npos) << status;
    EXPECT_FALSE(packageFetched());
    expectNothingInstalled();
}

}  // namespace
