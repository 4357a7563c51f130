#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "host/net/gobject_ref.hpp"
#include "host/update/package_install.hpp"
#include "host/update/update_settings.hpp"
#include "hub/hub.hpp"
#include "platform/http_client.hpp"
#include "platform/timers.hpp"

namespace drelko::host::update {

// The update check of one run, started by the window once the hub is up:
//
// 1. kCheckDelayMs after `start`, the manifest is fetched through the game's HTTP client (the
//    network policy keeps it to the portal; answers come on the user-interface thread).
// 2. Nothing newer: the hub's status becomes "current".
// 3. A newer release: the hub's blocking notice "Updating <title> to version <version>…", the
//    status "installing", and the download, check and installation on a thread of their own,
//    while the game keeps running behind the notice.
// 4. Installed: `leave` is called, so that the window closes and the run is stored; the
//    handover (the new version's program, or the installer) is then the program's to start.
// 5. Any failure: the status "error: <why>"; the game goes on, a notice already shown stays.
//
// Every status is also logged to standard error as "drelko: update <status>". Destroying the
// runner cancels whatever is still going and waits for its thread; no callback runs afterwards.
class UpdateRunner {
  public:
    struct Services {
        hub::Hub& hub;
        platform::Timers& timers;
        platform::HttpClient& http;
    };

    UpdateRunner(Services services, UpdateSettings settings, InstallPlace place,
                 std::function<void()> leave);
    ~UpdateRunner();
    UpdateRunner(const UpdateRunner&) = delete;
    UpdateRunner& operator=(const UpdateRunner&) = delete;

    // Schedules the one check of this run.
    void start();
    // What to start once the window has gone: set when an update was installed.
    const std::optional<Handover>& handover() const { return handover_; }

  private:
    using Outcome = std::variant<Handover, std::string>;
    struct Token {
        UpdateRunner* runner;
    };

    void check();
    void answered(const platform::HttpAnswer& answer);
    void installed(Outcome outcome);
    void record(std::string status);

    Services services_;
    UpdateSettings settings_;
    InstallPlace place_;
    std::function<void()> leave_;
    bool started_ = false;
    std::optional<platform::Timers::Id> timer_;
    platform::HttpRequest manifest_;
    GObjectRef<GCancellable> cancellable_{g_cancellable_new()};
    // Results from the installing thread find the runner through this, or find it gone.
    std::shared_ptr<Token> token_ = std::make_shared<Token>(Token{this});
    std::thread installer_;
    std::optional<Handover> handover_;
};

// The check of this run, started, when it is wanted: not under the hub's developer switch or
// test automation, unless DRELKO_UPDATE_CHECK says otherwise ("1" forces it, "0" stops it).
// The running program is /proc/self/exe, packages wait in `dataFolder`/updates, and the key is
// the built-in one (unless, in a debug build, DRELKO_UPDATE_PUBKEY replaces it). None when no
// check runs.
std::unique_ptr<UpdateRunner> startUpdateCheck(UpdateRunner::Services services,
                                               const std::filesystem::path& dataFolder,
                                               std::function<void()> leave);

}  // namespace drelko::host::update
