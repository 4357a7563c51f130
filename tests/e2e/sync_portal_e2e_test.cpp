// The player key from end to end: hubs over the real store, talking through the real HTTP client
// and the network policy to the real drelko-portal on 127.0.0.1, on SQLite and on PostgreSQL, and
// through two portal processes on one database. Two data folders are two devices. A stand-in
// gateway in this process passes the traffic on to the portal, or fails the way the portal
// itself cannot be made to (a 500, a body that is not JSON, an answer too slow to wait for, an
// answer lost after the portal applied the request).
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/net/gobject_ref.hpp"
#include "host/net/network_policy.hpp"
#include "host/net/soup_http_client.hpp"
#include "host/store/sqlite_store.hpp"
#include "hub/hub.hpp"
#include "hub/hub_store.hpp"
#include "hub/json_text.hpp"
#include "hub/other_games.hpp"
#include "hub/player_key.hpp"
#include "hub/sync_request.hpp"
#include "portal/testing/http_client.hpp"
#include "tests/host/http_peer.hpp"
#include "tests/host/main_loop.hpp"
#include "tests/hub/hub_doubles.hpp"
#include "tests/hub/hub_fixtures.hpp"
#include "tests/portal/portal_fixture.hpp"
#include "tests/support/manual_clock.hpp"
#include "tests/support/manual_timers.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace std::chrono_literals;
using drelko::host::NetworkPolicy;
using drelko::host::SoupHttpClient;
using drelko::hub::Hub;
using drelko::hub::HubRecord;
using drelko::hub::HubStore;
using drelko::hub::SyncOptions;
using drelko::hub::SyncOutcome;
using drelko::portal::testing::Backend;
using drelko::portal::testing::HttpClient;
using drelko::portal::testing::Json;
using drelko::portal::testing::PortalProcess;
using drelko::portal::testing::RunningPortal;
using drelko::testing::HttpPeer;
using drelko::testing::runMainLoopUntil;

constexpr const char* kWelcomeBack = "Welcome back! Your things from that key are here.";
constexpr const char* kTable = "aurora-table";  // 300 gems in the shop
constexpr const char* kBack = "candy-back";

std::string base(std::uint16_t port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

// One device: its own data folder and store, its own HTTP client behind the network policy, and
// a hub over them. The hub's timers only move when told, so no sync starts unless the test asks
// for one; a new `start` is the program started again.
class Device {
  public:
    Device() : clock_(drelko::hub::fixtures::noonOn("2025-03-10")), store_(folder_.path()) {}

    // Gems and looks earned before the key existed.
    void earn(std::int64_t gems, const std::vector<std::string>& looks) {
        HubStore record(store_, clock_, "drelko", drelko::hub::fixtures::gameSlots());
        record.record().gems = gems;
        record.record().inv = looks;
        ASSERT_TRUE(record.save());
    }

    Hub& start(const std::string& portal, std::chrono::milliseconds timeout = 5000ms) {
        hub_.reset();
        policy_.reset();
        http_ = std::make_unique<SoupHttpClient>(timeout);
        policy_ = std::make_unique<NetworkPolicy>(*http_, portal);
        drelko::hub::HubSettings settings;
        settings.portalBase = portal;
        settings.webSite = "https://maker.test";
        settings.shareBase = "https://share.test/send";
        settings.otherGames = drelko::hub::makerGames();
        settings.developer = true;  // no calendar fetch: the only traffic is the key's
        settings.automation = true;
        hub_ = std::make_unique<Hub>(drelko::hub::HubServices{store_, clock_, *policy_, browser_,
                                                              clipboard_, presenter_, timers_},
                                     settings);
        hub_->init(drelko::hub::fixtures::gameHost());
        return *hub_;
    }

    Hub& hub() { return *hub_; }

    // Runs a sync to its end on this thread's main loop.
    std::optional<SyncOutcome> sync(SyncOptions options = {}) {
        std::optional<SyncOutcome> outcome;
        hub_->sync(std::move(options), [&](SyncOutcome o) { outcome = o; });
        runMainLoopUntil([&] { return outcome.has_value(); }, 20000);
        return outcome;
    }

    // "Get my kavoru key", then the sync it starts, to its end.
    void makeKey() {
        hub_->onAction({"makekey", ""});
        ASSERT_TRUE(runMainLoopUntil([&] { return !hub_->syncing(); }, 20000));
    }

    // Types `text` into the key tab's field and presses "Use my key"; the toast that ends it.
    std::string useKey(const std::string& text) {
        hub_->onAction({"tab", "key"});
        presenter_.typed = text;
        const std::size_t before = presenter_.toasts.size();
        hub_->onAction({"usekey", ""});
        runMainLoopUntil([&] { return !hub_->syncing(); }, 20000);
        return presenter_.toasts.size() > before ? presenter_.toasts.back() : "(no toast)";
    }

    HubRecord stored() {
        return HubStore(store_, clock_, "drelko", drelko::hub::fixtures::gameSlots()).load();
    }
    std::optional<std::string> value(const std::string& key) { return store_.get(key); }
    std::string device() { return value("kavoru.device").value_or(""); }

    drelko::testing::RecordingHubPresenter& presenter() { return presenter_; }

  private:
    drelko::testing::TempFolder folder_;
    drelko::testing::ManualClock clock_;
    drelko::host::SqliteStore store_;
    drelko::testing::ManualTimers timers_;
    drelko::testing::RecordingHubPresenter presenter_;
    drelko::testing::RecordingBrowser browser_;
    drelko::testing::RecordingClipboard clipboard_;
    std::unique_ptr<SoupHttpClient> http_;
    std::unique_ptr<NetworkPolicy> policy_;
    std::unique_ptr<Hub> hub_;
};

// What the portal holds for a key, asked as a device it has never seen, reporting nothing.
Json portalRecord(std::uint16_t port, const std::string& key) {
    static int probes = 0;
    char device[13];
    std::snprintf(device, sizeof device, "zz%010d", ++probes);
    HttpClient client("127.0.0.1", port);
    const auto answer = client.post(
        "/api/sync", "application/json",
        drelko::portal::testing::syncBody({{"player", key}, {"device", std::string(device)}}));
    if (!answer || answer->status != 200) return nullptr;
    return Json::parse(answer->body, nullptr, false);
}

bool holds(const Json& list, const std::string& item) {
    return list.is_array() && std::find(list.begin(), list.end(), item) != list.end();
}

bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A loopback server in this process standing where the portal would be: it hands each sync on to
// the real portal with the plain client, or fails it in one of the ways the portal cannot be made
// to. It keeps every sync body it was sent.
class Gateway {
  public:
    enum class Mode { Forward, LoseAnswer, Fail500, NotJson, TooSlow };

    explicit Gateway(std::uint16_t portal) : portal_(portal) {
        peer_.on("/api/sync", [this](SoupServerMessage* m) { handle(m); });
    }

    bool listening() const { return peer_.listening(); }
    std::string base() const { return peer_.base(); }
    void setMode(Mode mode) { mode_ = mode; }
    const std::vector<std::string>& bodies() const { return bodies_; }

  private:
    std::optional<drelko::portal::testing::HttpAnswer> forward(const std::string& body) {
        HttpClient client("127.0.0.1", portal_);
        return client.post("/api/sync", "application/json", body);
    }

    static void dropConnection(SoupServerMessage* m) {
        GIOStream* stream = soup_server_message_steal_connection(m);
        if (stream != nullptr) {
            g_io_stream_close(stream, nullptr, nullptr);
            g_object_unref(stream);
        }
    }

    void handle(SoupServerMessage* m) {
        const std::string body = peer_.seen().back().body;
        bodies_.push_back(body);
        switch (mode_) {
            case Mode::Forward: {
                const auto answer = forward(body);
                if (!answer) return dropConnection(m);
                return HttpPeer::reply(m, answer->status, answer->body, "application/json");
            }
            case Mode::LoseAnswer:
                // The portal applies the sync; its answer never reaches the device.
                forward(body);
                return dropConnection(m);
            case Mode::Fail500:
                return HttpPeer::reply(m, 500, "Internal Server Error");
            case Mode::NotJson:
                return HttpPeer::reply(m, 200, "<html><body>Sign in to the network</body></html>",
                                       "text/html");
            case Mode::TooSlow:
                // The answer is still being worked on when the device stops waiting for it.
                slow_.reset(SOUP_SERVER_MESSAGE(g_object_ref(m)));
                soup_server_message_pause(m);
                return;
        }
    }

    HttpPeer peer_;
    std::uint16_t portal_;
    Mode mode_ = Mode::Forward;
    std::vector<std::string> bodies_;
    drelko::host::GObjectRef<SoupServerMessage> slow_;
};

// --- two devices, one key ---

struct Setup {
    const char* name;
    Backend backend;
    bool twoPortals;  // device B talks to a second portal process on the same database
};

class TwoDevices : public ::testing::TestWithParam<Setup> {};

TEST_P(TwoDevices, BothEndWithTheUnionAndARetriedSyncCountsOnce) {
    DRELKO_START_PORTAL(portal, GetParam().backend);
    std::optional<PortalProcess> second;
    std::uint16_t portB = portal->port();
    if (GetParam().twoPortals) {
        std::string error;
        second =
            PortalProcess::start(drelko::portal::testing::portalProgram(), portal->args(), error);
        ASSERT_TRUE(second) << error;
        portB = second->port();
    }

    // Device A earns gems, buys a look, makes a key and syncs: the portal learns the key.
    Device a;
    a.earn(450, {});
    Hub& hubA = a.start(base(portal->port()));
    hubA.onAction({"buy", kTable});
    ASSERT_EQ(hubA.record().gems, 150);
    a.makeKey();
    const std::string key = a.value("kavoru.player").value_or("");
    ASSERT_TRUE(key.starts_with("qk_")) << key;
    HubRecord recordA = a.stored();
    EXPECT_TRUE(recordA.synced);
    EXPECT_EQ(recordA.seq, 1);
    EXPECT_EQ(recordA.gems, 150);
    EXPECT_EQ(recordA.pend, 0);
    EXPECT_TRUE(a.presenter().keyShown) << "the key tab shows the key once the sync is done";
    Json onPortal = portalRecord(portal->port(), key);
    EXPECT_EQ(onPortal["gems"], 150) << onPortal.dump();
    EXPECT_TRUE(holds(onPortal["inv"], kTable)) << onPortal.dump();

    // The day's gift: 10 more gems, reported as the change since the last sync.
    hubA.onAction({"take-daily", ""});
    ASSERT_EQ(hubA.record().gems, 160);
    ASSERT_EQ(hubA.record().pend, 10);
    ASSERT_EQ(a.sync(), SyncOutcome::Ok);
    EXPECT_EQ(a.stored().seq, 2);
    EXPECT_EQ(a.stored().pend, 0);

    // The same request again, byte for byte, as a device whose answer was lost sends it: the
    // portal answers as before and counts the 10 gems once.
    drelko::hub::SyncFields again;
    again.game = "drelko";
    again.delta = 10;
    again.seq = 2;
    again.inv = a.stored().inv;
    again.seasons = a.stored().seasons;
    again.daily = a.stored().daily;
    HttpClient replay("127.0.0.1", portal->port());
    const auto replayed =
        replay.post("/api/sync", "application/json",
                    drelko::hub::writeJson(drelko::hub::syncBody(again, key, a.device())));
    ASSERT_TRUE(replayed);
    ASSERT_EQ(replayed->status, 200) << replayed->body;
    EXPECT_EQ(Json::parse(replayed->body)["gems"], 160) << replayed->body;
    EXPECT_EQ(portalRecord(portB, key)["gems"], 160);

    // Device B has gems and a look of its own, and joins with the key typed as it is shown.
    Device b;
    b.earn(40, {kBack});
    b.start(base(portB));
    const std::string shown = drelko::hub::displayKey(key);
    ASSERT_TRUE(shown.starts_with("KAV-")) << shown;
    EXPECT_EQ(b.useKey(shown), kWelcomeBack);
    EXPECT_EQ(b.value("kavoru.player"), key);
    EXPECT_TRUE(b.hub().keyOn());
    const HubRecord recordB = b.stored();
    EXPECT_EQ(recordB.gems, 200);
    EXPECT_TRUE(holds(recordB.inv, kTable));
    EXPECT_TRUE(holds(recordB.inv, kBack));
    EXPECT_EQ(recordB.seq, 1);
    EXPECT_EQ(recordB.pend, 0);
    EXPECT_EQ(recordB.daily.last, a.stored().daily.last) << "the later gift date came along";

    // A syncs again with nothing new and gets B's share: both hold the union.
    ASSERT_EQ(a.sync(), SyncOutcome::Ok);
    recordA = a.stored();
    EXPECT_EQ(recordA.gems, 200);
    EXPECT_TRUE(holds(recordA.inv, kTable));
    EXPECT_TRUE(holds(recordA.inv, kBack));
    onPortal = portalRecord(portal->port(), key);
    EXPECT_EQ(onPortal["gems"], 200) << onPortal.dump();
    if (second) {
        EXPECT_EQ(portalRecord(second->port(), key), onPortal);
    }
}

INSTANTIATE_TEST_SUITE_P(Portal, TwoDevices,
                         ::testing::Values(Setup{"Sqlite", Backend::sqlite, false},
                                           Setup{"Postgres", Backend::postgres, false},
                                           Setup{"PostgresTwoPortals", Backend::postgres, true}),
                         [](const ::testing::TestParamInfo<Setup>& p) {
                             return std::string(p.param.name);
                         });

// --- a sync that does not come back ---

// A device with a synced key that has since spent gems on a look, so it has changes to report.
struct Pending {
    std::string key;
    HubRecord before;
};

Pending keyWithChanges(Device& device, const std::string& portal) {
    device.earn(500, {});
    Hub& hub = device.start(portal);
    device.makeKey();
    EXPECT_EQ(device.stored().seq, 1);
    hub.onAction({"buy", kTable});
    EXPECT_EQ(hub.record().pend, -300);
    EXPECT_TRUE(hub.dirty());
    return {device.value("kavoru.player").value_or(""), device.stored()};
}

// After the failure: the record and the key untouched, still dirty; the next sync through the
// real portal reports the change once.
void expectReportedNext(Device& device, const Pending& pending, std::uint16_t portal) {
    EXPECT_EQ(device.stored(), pending.before);
    EXPECT_EQ(device.value("kavoru.player"), pending.key);
    EXPECT_TRUE(device.hub().dirty());
    EXPECT_EQ(portalRecord(portal, pending.key)["gems"], 500) << "the portal never saw it";

    ASSERT_EQ(device.sync(), SyncOutcome::Ok);
    const HubRecord after = device.stored();
    EXPECT_EQ(after.seq, 2);
    EXPECT_EQ(after.pend, 0);
    EXPECT_EQ(after.gems, 200);
    EXPECT_FALSE(device.hub().dirty());
    const Json onPortal = portalRecord(portal, pending.key);
    EXPECT_EQ(onPortal["gems"], 200) << onPortal.dump();
    EXPECT_TRUE(holds(onPortal["inv"], kTable)) << onPortal.dump();
}

TEST(SyncFailure, PortalStoppedLeavesTheRecordAndTheNextSyncReportsIt) {
    DRELKO_START_PORTAL(portal, Backend::sqlite);
    Device device;
    const Pending pending = keyWithChanges(device, base(portal->port()));
    portal->process().stop(SIGTERM);
    EXPECT_EQ(device.sync(), SyncOutcome::Offline);
    EXPECT_EQ(device.stored(), pending.before);
    EXPECT_TRUE(device.hub().dirty());

    // The portal is back, on another port; so is the program.
    ASSERT_TRUE(portal->restart());
    device.start(base(portal->port()));
    expectReportedNext(device, pending, portal->port());
}

TEST(SyncFailure, AnUnknownKeyIsRefusedAndTheDeviceKeepsItsOwn) {
    DRELKO_START_PORTAL(portal, Backend::sqlite);
    Device device;
    const Pending pending = keyWithChanges(device, base(portal->port()));
    // A well-formed key nobody ever synced: the portal answers 404.
    EXPECT_EQ(device.useKey("KAV-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZ1"),
              "That key was not found. Check it and try again.");
    expectReportedNext(device, pending, portal->port());
}

struct StandIn {
    const char* name;
    Gateway::Mode mode;
};

class SyncStandIn : public ::testing::TestWithParam<StandIn> {};

TEST_P(SyncStandIn, LeavesTheRecordAndTheNextSyncReportsIt) {
    DRELKO_START_PORTAL(portal, Backend::sqlite);
    Gateway gateway(portal->port());
    ASSERT_TRUE(gateway.listening());
    Device device;
    const Pending pending = keyWithChanges(device, gateway.base());
    const std::size_t sent = gateway.bodies().size();

    gateway.setMode(GetParam().mode);
    device.start(gateway.base(), 1000ms);  // a short wait, so that a slow answer is too slow
    EXPECT_EQ(device.sync(), SyncOutcome::Offline);
    ASSERT_GT(gateway.bodies().size(), sent);
    const Json failed = Json::parse(gateway.bodies().back());
    EXPECT_EQ(failed["delta"], -300);
    EXPECT_EQ(failed["seq"], 2);

    gateway.setMode(Gateway::Mode::Forward);
    device.start(gateway.base());
    expectReportedNext(device, pending, portal->port());
    EXPECT_EQ(gateway.bodies().back(), gateway.bodies()[sent]) << "the same report again";
}

INSTANTIATE_TEST_SUITE_P(Portal, SyncStandIn,
                         ::testing::Values(StandIn{"Status500", Gateway::Mode::Fail500},
                                           StandIn{"NotJson", Gateway::Mode::NotJson},
                                           StandIn{"TooSlow", Gateway::Mode::TooSlow}),
                         [](const ::testing::TestParamInfo<StandIn>& p) {
                             return std::string(p.param.name);
                         });

// The portal applied the sync but its answer was lost on the way: the device sends the very same
// request again, and the gems count once.
TEST(SyncRetry, AnAnswerLostAfterThePortalAppliedItCountsOnce) {
    DRELKO_START_PORTAL(portal, Backend::sqlite);
    Gateway gateway(portal->port());
    ASSERT_TRUE(gateway.listening());
    Device device;
    const Pending pending = keyWithChanges(device, gateway.base());
    const std::size_t sent = gateway.bodies().size();

    gateway.setMode(Gateway::Mode::LoseAnswer);
    EXPECT_EQ(device.sync(), SyncOutcome::Offline);
    EXPECT_EQ(device.stored(), pending.before);
    EXPECT_TRUE(device.hub().dirty());
    EXPECT_EQ(portalRecord(portal->port(), pending.key)["gems"], 200) << "applied, unanswered";

    gateway.setMode(Gateway::Mode::Forward);
    ASSERT_EQ(device.sync(), SyncOutcome::Ok);
    ASSERT_GT(gateway.bodies().size(), sent + 1);
    for (std::size_t i = sent + 1; i < gateway.bodies().size(); ++i) {
        EXPECT_EQ(gateway.bodies()[i], gateway.bodies()[sent]) << "send " << i;
    }
    const HubRecord after = device.stored();
    EXPECT_EQ(after.gems, 200);
    EXPECT_EQ(after.pend, 0);
    EXPECT_EQ(after.seq, 2);
    EXPECT_EQ(portalRecord(portal->port(), pending.key)["gems"], 200);

    // The next change goes out with the next number and counts too.
    device.hub().onAction({"take-daily", ""});
    ASSERT_EQ(device.sync(), SyncOutcome::Ok);
    EXPECT_EQ(device.stored().seq, 3);
    EXPECT_EQ(portalRecord(portal->port(), pending.key)["gems"], 210);
}

}  // namespace
