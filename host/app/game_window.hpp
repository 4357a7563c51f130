#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <gtkmm.h>

#include "host/app/glib_timers.hpp"
#include "host/app/key_routing.hpp"
#include "host/app/options.hpp"
#include "host/app/sdl_audio_output.hpp"
#include "host/app/system_clock.hpp"
#include "host/app/system_random.hpp"
#include "host/app/table_adapter.hpp"
#include "host/net/display_clipboard.hpp"
#include "host/net/network_policy.hpp"
#include "host/net/soup_http_client.hpp"
#include "host/net/system_browser.hpp"
#include "host/store/sqlite_store.hpp"
#include "host/update/update_runner.hpp"
#include "hub/hub.hpp"
#include "hub/view/effects_overlay.hpp"
#include "hub/view/hub_layers.hpp"
#include "session/controller.hpp"
#include "session/screens.hpp"
#include "session/sound/sound_engine.hpp"
#include "session/view/hud_view.hpp"
#include "session/view/screens_view.hpp"
#include "session/view/splash_view.hpp"
#include "session/view/toast_view.hpp"
#include "table/widget/table_widget.hpp"

namespace drelko::host {

// The one window: the layer stack over the table, the frame loop, and the window's events handed
// to the controller.
//
// Frames run on the display's frame clock while anything moves or pulses; once the table holds
// still the window sleeps until the controller next needs a frame (a timer, an automatic move,
// the clock's next second, a toast fading; at most a second), so an idle table costs next to
// no CPU. Any input wakes the frame clock again.
//
// Sound starts with the player's first input. A window nobody has seen for a while pauses the
// sound device, and the next input starts it again.
class GameWindow : public Gtk::ApplicationWindow {
  public:
    static constexpr int kStartWidth = 1100;
    static constexpr int kStartHeight = 800;
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 520;
    // How long the size must hold still before freed memory is handed back.
    static constexpr unsigned kTrimDelayMs = 1000;
    // How long the window must stay hidden or minimised before the sound device is paused: a
    // quick trip to another window keeps the music going.
    static constexpr unsigned kSuspendSoundDelayMs = 5000;
    // The splash starts fading this long after start-up and is gone at kSplashGoneMs; under the
    // developer switch it fades at once and is gone after kQuickSplashMs. A start with a game
    // asked for (--mode) shows no splash.
    static constexpr unsigned kSplashFadeMs = 1300;
    static constexpr unsigned kSplashGoneMs = 1800;
    static constexpr unsigned kQuickSplashMs = 50;
    // Under the developer switch, frames whose update, layout and paint took longer are logged.
    static constexpr double kSlowFrameMs = 16;

    GameWindow(const Options& options, std::int64_t processStartUs);
    ~GameWindow() override;

    // For shutdown, once the main loop has returned: lets the requests that must reach the
    // portal as the window went (the sync on closing, the usage ping) finish, waiting at most
    // SoupHttpClient::kKeepAliveGrace. False when some were left unfinished.
    bool finishRequests();
    // What an update installed during this run hands the program over to once the window has
    // gone (see update::handOver); none without one.
    std::optional<update::Handover> updateHandover() const {
        return updates_ ? updates_->handover() : std::nullopt;
    }

  private:
    void buildLayers();
    void connectInput();
    // Runs before every other handler of a press, key or touch end anywhere in the window.
    void onAnyInput(const Gdk::Event& event);
    // Pauses the sound device once the window has stayed out of sight for a while.
    void onSightChanged(bool outOfSight);
    void onTableResized(int width, int height);
    void onScreenAction(const session::ScreenAction& action);
    // Returns whether the key was used up.
    bool onKey(guint keyval, Gdk::ModifierType state);
    // Starts the hub: its layers' presses, the menu's bar and the results additions.
    void startHub();
    void onHubResults(Gtk::Box& slot, const session::HubResults& item);
    void startSplash();
    // Under the developer switch, prints where the controls lie once a new screen is drawn.
    void logControlsIfChanged();
    // Under the developer switch: logs every frame that took longer than kSlowFrameMs.
    void watchFrames();
    // Runs one frame at `ms` and chooses how the next one comes.
    void frame(std::int64_t ms);
    void wake();
    void coverHiddenTable();
    // The table takes the keyboard focus only while a game is played on it in sight: under a
    // screen or a hub panel Tab walks their buttons alone.
    void offerTableFocus();
    void sleep(bool outOfSight = false);
    // The frame that stands for those skipped while the table was still.
    void catchUp();
    // The player pressed the offer to undo back to a winning position.
    void takeOffer();
    void storeRun();
    // The window went out of sight: the hub reports its changes to the portal.
    void syncOnHide();
    void stopFrames();
    void releaseMemoryLater();
    void logStartUp();

    Options options_;
    std::int64_t processStartUs_ = 0;

    SqliteStore store_;
    SystemClock clock_;
    SystemRandom random_;
    SdlAudioOutput audio_;
    GlibTimers timers_;
    sound::SoundEngine sound_;
    // The network reaches the game portal and nothing else.
    SoupHttpClient http_;
    NetworkPolicy portalOnly_;
    SystemBrowser browser_;
    DisplayClipboard clipboard_;

    Gtk::Overlay layers_;
    table::TableWidget table_;
    session::view::HudView hud_;
    session::view::ToastView toasts_;
    session::view::ScreensView screensView_;
    hub::view::EffectsOverlay effects_;
    hub::view::HubLayers hubLayers_;
    session::view::SplashView splash_;

    TableAdapter tableSurface_;
    session::Screens screens_;
    // Before the controller: it is emitted from the controller's worker thread until that stops.
    Glib::Dispatcher verdictReady_;
    std::unique_ptr<session::Controller> controller_;
    std::unique_ptr<hub::Hub> hub_;
    std::unique_ptr<update::UpdateRunner> updates_;

    // The developer switch: --debug, or "drelko.debug" stored as "1".
    bool developer_ = false;
    bool launched_ = false;
    // The keyboard focus got where it is through Tab (a pointer press forgets it, and so does a
    // focus that moved for any other reason: a screen that closed, a button that went).
    bool focusByTab_ = false;
    // The last key pressed was Tab, and no pointer pressed since.
    bool lastKeyTab_ = false;
    std::uint64_t loggedChanges_ = 0;
    // Rises with every press in the hub's layers (each may show a new panel).
    std::uint64_t hubChanges_ = 0;
    std::uint64_t loggedHubChanges_ = 0;
    bool loggedHubPanel_ = false;
    bool loggedHud_ = false;
    std::pair<int, int> loggedSize_;
    bool tableMoving_ = false;
    // The window went out of sight since the last frame: the time since does not count.
    bool pausedSinceFrame_ = false;
    bool minimised_ = false;
    guint tickId_ = 0;
    // All disconnected in the destructor.
    sigc::connection idleStep_;
    sigc::connection firstPaint_;
    sigc::connection trimMemory_;
    sigc::connection suspendSound_;
    sigc::connection splashFade_;
    sigc::connection splashGone_;
    sigc::connection controlLog_;
    std::array<sigc::connection, 3> frameWatch_;
    std::int64_t timedFrame_ = -1;
    std::int64_t frameStartUs_ = 0;
    double dragStartX_ = 0;
    double dragStartY_ = 0;
};

}  // namespace drelko::host
