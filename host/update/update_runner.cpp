/*
 * Carries one update check from a delayed timer to an installed version. start sets the timer,
 * check requests the manifest, and answered either records the result or starts a thread that
 * downloads and installs; that thread's outcome returns through GLib's main loop to installed. The
 * runner's own state stays with the user-interface thread: the worker gets copies, a borrowed
 * cancellable and a weak token.
 */
#include "host/update/update_runner.hpp"

#include <glib.h>

#include <cstdio>
#include <cstdlib>

namespace drelko::host::update {
namespace {

// The installing thread's result on its way to the user-interface thread.
template <typename Token, typename Outcome>
struct Delivery {
    // Weak, so that a queued result does not keep the token alive after the runner has dropped it.
    std::weak_ptr<Token> token;
    Outcome outcome;
};

}  // namespace

// The services are references and must outlive the runner, whose destructor may still use the
// timers.
UpdateRunner::UpdateRunner(Services services, UpdateSettings settings, InstallPlace place,
                           std::function<void()> leave)
    : services_(services),
      settings_(std::move(settings)),
      place_(std::move(place)),
      leave_(std::move(leave)) {}

// The order matters: timer and request stop first, so that neither starts new work; then the token
// goes, so that a queued result finds no runner. The cancellable is triggered before the join,
// which would otherwise wait for the worker to run its full course.
UpdateRunner::~UpdateRunner() {
    if (timer_) services_.timers.cancel(*timer_);
    manifest_.cancel();
    token_.reset();
    g_cancellable_cancel(cancellable_.get());
    if (installer_.joinable()) installer_.join();
}

void UpdateRunner::start() {
    if (started_) return;
    started_ = true;
    timer_ = services_.timers.after(kCheckDelayMs, [this] {
        // The timer has fired, so the destructor must find no id left to cancel.
        timer_.reset();
        check();
    });
}

void UpdateRunner::check() {
    const std::string address =
        endpointAddress(expandEndpoint(settings_.endpoint, settings_.endpointValues()),
                        services_.hub.settings().portalBase);
    // Kept in a member so that the destructor can cancel it, as the callback holds `this`.
    manifest_ = services_.http.get(
        address, [this](const platform::HttpAnswer& answer) { answered(answer); });
}

void UpdateRunner::answered(const platform::HttpAnswer& answer) {
    const CheckAnswer result = readManifest(answer, settings_.runningVersion, settings_.platform);
    const auto* offer = std::get_if<UpdateOffer>(&result);
    if (offer == nullptr) {
        record(describe(result));
        return;
    }
    services_.hub.notice("Updating " + services_.hub.host().title + " to version " +
                         offer->version + "…");
    record("installing");
    // The cancellable is passed as a bare pointer; it stays valid because the destructor joins the
    // thread before the members go.
    installer_ =
        std::thread([offer = *offer, key = settings_.publicKey, place = place_,
                     cancellable = cancellable_.get(), token = std::weak_ptr<Token>(token_)] {
            using Carried = Delivery<Token, Outcome>;
            auto delivery = std::make_unique<Carried>(
                Carried{token, downloadAndInstall(offer, key, place, cancellable)});
            // Handed to the user-interface thread; dropped unheard when the runner has gone.
            g_idle_add_full(
                G_PRIORITY_DEFAULT,
                [](gpointer data) -> gboolean {
                    auto* carried = static_cast<Carried*>(data);
                    // This runs on the same thread as the destructor, so the runner cannot vanish
                    // between the lock and the call.
                    if (const auto held = carried->token.lock()) {
                        held->runner->installed(std::move(carried->outcome));
                    }
                    return G_SOURCE_REMOVE;
                },
                delivery.release(), [](gpointer data) { delete static_cast<Carried*>(data); });
        });
}

void UpdateRunner::installed(Outcome outcome) {
    // Queueing the result was the worker's last step, so this wait is short.
    if (installer_.joinable()) installer_.join();
    if (auto* why = std::get_if<std::string>(&outcome)) {
        record("error: " + *why);
        return;
    }
    // Stored before `leave_` runs, so that handover() already answers when the window closes.
    handover_ = std::get<Handover>(std::move(outcome));
    std::fprintf(stderr, "drelko: update installed, starting %s\n",
                 handover_->program.string().c_str());
    if (leave_) leave_();
}

void UpdateRunner::record(std::string status) {
    std::fprintf(stderr, "drelko: update %s\n", status.c_str());
    services_.hub.setUpdateStatus(std::move(status));
}

std::unique_ptr<UpdateRunner> startUpdateCheck(UpdateRunner::Services services,
                                               const std::filesystem::path& dataFolder,
                                               std::function<void()> leave) {
    const char* forced = std::getenv("DRELKO_UPDATE_CHECK");
    const hub::HubSettings& hub = services.hub.settings();
    // An unset variable, or a value other than "0" and "1", leaves the choice to the hub's two
    // switches.
    if (!checkWanted(hub.developer, hub.automation,
                     forced ? std::optional<std::string_view>(forced) : std::nullopt)) {
        return nullptr;
    }
#ifdef _WIN32
    std::filesystem::path program;  // the installer replaces the program wherever it is
#else
    const std::filesystem::path program = "/proc/self/exe";
#endif
    // On the heap the runner keeps one address, which its callbacks and token point to.
    auto runner = std::make_unique<UpdateRunner>(
        services, updateSettingsFromEnvironment(),
        InstallPlace{program, dataFolder / "updates", hub.portalBase}, std::move(leave));
    runner->start();
    return runner;
}

}  // namespace drelko::host::update
