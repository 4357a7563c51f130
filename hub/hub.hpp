#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hub/calendar.hpp"
#include "hub/catalogue.hpp"
#include "hub/hub_host.hpp"
#include "hub/hub_presenter.hpp"
#include "hub/hub_store.hpp"
#include "hub/panel_content.hpp"
#include "hub/season_file.hpp"
#include "hub/sync_request.hpp"
#include "hub/track.hpp"
#include "platform/browser.hpp"
#include "platform/clipboard.hpp"
#include "platform/clock.hpp"
#include "platform/http_client.hpp"
#include "platform/key_value_store.hpp"
#include "platform/timers.hpp"

namespace drelko::hub {

// The seams the hub works through, all owned by the host and outliving the hub.
struct HubServices {
    platform::KeyValueStore& store;
    platform::Clock& clock;
    platform::HttpClient& http;
    platform::Browser& browser;
    platform::Clipboard& clipboard;
    HubPresenter& presenter;
    platform::Timers& timers;
};

// How a sync with the game portal ended: merged, the key unknown there, or no usable answer
// (nothing sent, no answer, a failure, or another sync still running).
enum class SyncOutcome { Ok, Unknown, Offline };

struct SyncOptions {
    // A key from another device in stored form: this device joins it.
    std::optional<std::string> join;
    // The request must reach the portal even when the program closes right after.
    bool keepalive = false;
};

// The one object through which the game takes part in the seasons, gems and looks: it owns the
// hub's record, the calendar, the catalogue and the reward track, builds the menu bar and the
// panels, runs their actions and puts looks in use through the host. Everything runs on the
// user-interface thread.
class Hub {
  public:
    static constexpr std::int64_t kDailyGiftPoints = 5;
    // A device with a key syncs this long after the hub started.
    static constexpr std::int64_t kStartSyncMs = 1200;

    using SyncDone = std::function<void(SyncOutcome)>;

    Hub(HubServices services, HubSettings settings);
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    // Starts the hub: the record, the calendar, the season, the looks in use and the effect,
    // then (without the developer switch) the remote calendar refresh, and with a key, a sync
    // kStartSyncMs later.
    void init(HubHost host);
    bool started() const { return store_ != nullptr; }

    // --- what the game calls ---
    // The bar for the main menu, or none before init.
    std::optional<MenuBar> menuBar() const;
    // Season points after a win; a toast when a reward became ready.
    void points(double amount);
    // Opens the daily gift panel when the gift waits and no panel is open.
    void autoDaily();
    // Claimable track rewards, plus 1 while the daily gift waits.
    int readyCount() const;
    // The look in use in the slot, when it is an owned item of the catalogue.
    const HubItem* equipped(std::string_view slot) const;
    // The share button's message and the other-games row for a results screen.
    ResultsAdditions resultsAdditions(std::string_view heading, std::string_view text) const;
    // The window became hidden (minimised or closing): with a key and changes to report, a
    // keep-alive sync, so the changes reach the portal even when the program ends now.
    void windowHidden();
    // The usage ping, once at the end of start-up; never under the developer switch or test
    // automation.
    void helloPing();
    // The update check's result, for diagnostics: "installing", "current" or "error: " and why;
    // empty until the check has ended (the host's update service runs it).
    const std::string& updateStatus() const { return updateStatus_; }
    void setUpdateStatus(std::string status) { updateStatus_ = std::move(status); }

    // --- player key and sync ---
    // Reports the record's changes to the game portal and merges its answer; `done` gets the
    // outcome, at once when nothing is sent.
    void sync(SyncOptions options = {}, SyncDone done = {});
    bool syncing() const { return syncing_; }
    // The change signature, and whether a sync has something to report: always before the
    // first successful sync of the run.
    std::string sig() const;
    bool dirty() const;
    // This device's key (made on first use) and its display form; whether syncing is on.
    std::string playerKey() const;
    std::string displayKey() const;
    bool keyOn() const;
    // The "makekey", "copykey" and "usekey" actions. `typed` is the key field's text.
    void makeKey();
    void copyKey();
    bool selectKey();
    void useKey(std::string_view typed);

    // --- panels and actions ---
    void onAction(const HubAction& action);
    void open(std::string_view panel);
    void close();
    bool panelOpen() const { return panelOpen_; }
    void toast(std::string_view text);
    void notice(std::string_view text);

    void refreshSeason();
    void applyFx();
    void equip(const HubItem& item);
    void rewarded(const Reward& reward);
    RewardView rewardView(const Reward& reward) const;

    // --- state, for the panels' builders ---
    const HubHost& host() const { return host_; }
    const HubSettings& settings() const { return settings_; }
    const HubRecord& record() const { return store_->record(); }
    bool owns(std::string_view item) const { return store_->owns(item); }
    const SeasonFile& calendar() const { return file_; }
    const std::optional<ActiveSeason>& season() const { return season_; }
    const std::vector<HubItem>& items() const { return items_; }
    const std::vector<TrackTier>& track() const { return track_; }
    const HubItem* item(std::string_view id) const;
    // The progress on the current season's track (empty without one).
    SeasonProgress progress() const;
    std::vector<Claimable> claimable() const;
    bool dailyReady() const;
    std::int64_t now() const { return services_.clock.nowMs(); }
    platform::Clock& clock() const { return services_.clock; }
    const std::string& shopTab() const { return shopTab_; }
    const std::string& tab() const { return tab_; }

  private:
    void fetchCalendar();
    void applyStoredLooks();
    void finishSync(SyncReply reply, std::int64_t reported, std::int64_t seq,
                    const std::optional<std::string>& join, const std::string& sentSig,
                    const SyncDone& done);
    void share(std::string_view message);
    void openAddress(const std::string& url);
    void claimOne(std::string_view argument);
    void claimAll();
    void takeDaily();
    void buy(std::string_view id);
    void unequip(std::string_view slot);
    void chooseFx(std::string_view choice);

    HubServices services_;
    HubSettings settings_;
    HubHost host_;
    std::unique_ptr<HubStore> store_;
    SeasonFile file_;
    std::optional<ActiveSeason> season_;
    std::vector<HubItem> items_;
    std::vector<TrackTier> track_;
    std::string tab_ = "season";
    std::string shopTab_ = "looks";
    bool panelOpen_ = false;
    bool effectsReady_ = false;
    platform::HttpRequest calendarRequest_;
    std::optional<platform::Timers::Id> startSync_;
    bool syncing_ = false;
    // Tells a sync that ended inside its own start from one started since.
    std::uint64_t syncTicket_ = 0;
    // The signature at the last successful sync of this run.
    std::optional<std::string> lastSig_;
    platform::HttpRequest syncRequest_;
    platform::HttpRequest pingRequest_;
    std::string updateStatus_;
};

}  // namespace drelko::hub
