#include "host/app/game_window.hpp"

#include <glib.h>
#include <gtkmm/eventcontrollerlegacy.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/app/control_map.hpp"
#include "host/app/fonts.hpp"
#include "host/app/memory_policy.hpp"
#include "host/net/open_url.hpp"
#include "host/net/portal_base.hpp"
#include "hub/art/look_tile.hpp"
#include "hub/art/motif.hpp"
#include "hub/other_games.hpp"

namespace drelko::host {

namespace {

constexpr std::string_view kReadOnlyToast = "Progress can't be saved: the data folder is read-only";
constexpr std::string_view kDeveloperKey = "drelko.debug";
#ifndef DRELKO_WEB_SITE
#define DRELKO_WEB_SITE "https://kavoru.com"
#endif
#ifndef DRELKO_SHARE_LINK
#define DRELKO_SHARE_LINK "https://wa.me/"
#endif

// The game portal: --portal, else DRELKO_PORTAL, else the build's address.
std::string portalOf(const Options& options) {
    const char* environment = std::getenv("DRELKO_PORTAL");
    return portalBase(builtInPortalBase(),
                      {options.portal.value_or(""), environment ? environment : ""});
}

// A run driven by automation (DRELKO_AUTOMATION=1, the window tests).
bool automationRun() {
    const char* automation = std::getenv("DRELKO_AUTOMATION");
    return automation != nullptr && std::string_view(automation) == "1";
}

// Where the hub's links go, and whether it runs under the developer switch or automation.
hub::HubSettings hubSettings(const Options& options, bool developer, bool automation) {
    hub::HubSettings settings;
    settings.portalBase = portalOf(options);
    settings.webSite = DRELKO_WEB_SITE;
    settings.shareBase = DRELKO_SHARE_LINK;
    settings.otherGames = hub::makerGames();
    settings.developer = developer;
    settings.automation = automation;
    return settings;
}

void paintTile(cairo_t* cr, double width, double height, const hub::TileSpec& tile) {
    if (tile.blank) return;
    hub::paintLookTile(cr, width, height, tile.palette, tile.motif, tile.style);
}

}  // namespace

GameWindow::GameWindow(const Options& options, std::int64_t processStartUs)
    : options_(options),
      processStartUs_(processStartUs),
      store_(dataFolderOf(options)),
      audio_(options.debug),
      sound_(audio_, clock_, random_, timers_),
      portalOnly_(http_, portalOf(options)),
      table_(packagedCardFonts()),
      toasts_([this] { takeOffer(); }),
      screensView_(hud_),
      effects_(random_),
      hubLayers_(paintTile),
      tableSurface_(table_,
                    [this](bool moving) {
                        tableMoving_ = moving;
                        effects_.setOthersMoving(moving);
                    }),
      screens_(screensView_, sound_, clock_) {
    set_title("drelko");
    set_default_size(kStartWidth, kStartHeight);
    set_size_request(kMinWidth, kMinHeight);
    set_icon_name("drelko");

    developer_ = options_.debug || store_.get(std::string(kDeveloperKey)) == "1";
    buildLayers();
    startSplash();
    controller_ = std::make_unique<session::Controller>(store_, clock_, random_, sound_,
                                                        tableSurface_, screens_);
    // The verdict's answers come on its worker thread; the dispatcher brings them round to this
    // one, whose next frame takes them.
    // A search frees what it took on its own thread, whose pages the allocator keeps unless asked.
    verdictReady_.connect([this] {
        wake();
        releaseMemoryLater();
    });
    controller_->onVerdictAnswer([this] { verdictReady_.emit(); });
    screens_.attach(controller_->profile(), *controller_);
    startHub();
    hud_.onAction = [this](std::string_view action) {
        screens_.onClick({std::string(action), {}});
        wake();
    };
    screensView_.onAction = [this](const session::ScreenAction& action) { onScreenAction(action); };
    screensView_.setBackdropSource(layers_);
    connectInput();
    // The end of start-up: the day's usage ping, when it is due.
    hub_->helloPing();
    // The update check; an installed update closes the window, so the run is stored first.
    updates_ = update::startUpdateCheck({*hub_, timers_, portalOnly_}, dataFolderOf(options_),
                                        [this] { close(); });

    table_.signalResized().connect(sigc::mem_fun(*this, &GameWindow::onTableResized));
    table_.property_scale_factor().signal_changed().connect(
        [this] { onTableResized(table_.get_width(), table_.get_height()); });

    signal_close_request().connect(
        [this] {
            storeRun();
            syncOnHide();
            stopFrames();
            return false;
        },
        false);
    signal_hide().connect([this] {
        storeRun();
        syncOnHide();
        onSightChanged(true);
    });
    signal_show().connect([this] { onSightChanged(false); });
    signal_realize().connect([this] {
        if (auto toplevel = std::dynamic_pointer_cast<Gdk::Toplevel>(get_surface())) {
            // The surface owns the signal, so the handler holds no reference to it.
            Gdk::Toplevel* surface = toplevel.get();
            surface->property_state().signal_changed().connect([this, surface] {
                minimised_ = (surface->get_state() & Gdk::Toplevel::State::MINIMIZED) !=
                             Gdk::Toplevel::State{};
                if (minimised_) {
                    storeRun();
                    syncOnHide();
                }
                onSightChanged(minimised_ || !is_visible());
            });
        }
        if (options_.debug) {
            // After the frame clock's own paint handler: the first frame has been drawn.
            firstPaint_ = get_frame_clock()->signal_paint().connect([this] { logStartUp(); }, true);
        }
        if (developer_) {
            watchFrames();
            // After the paint: every widget of a new screen has its place by then.
            controlLog_ =
                get_frame_clock()->signal_paint().connect([this] { logControlsIfChanged(); }, true);
        }
    });
}

GameWindow::~GameWindow() {
    // A closed window's toolkit object is gone already, and its frame callback with it.
    if (tickId_ != 0 && gobj() != nullptr) remove_tick_callback(tickId_);
    idleStep_.disconnect();
    firstPaint_.disconnect();
    trimMemory_.disconnect();
    suspendSound_.disconnect();
    splashFade_.disconnect();
    splashGone_.disconnect();
    controlLog_.disconnect();
    for (sigc::connection& watch : frameWatch_) watch.disconnect();
}

void GameWindow::buildLayers() {
    set_child(layers_);
    layers_.set_child(table_);
    // Bottom to top: table, heads-up display, game toasts, screens, falling effects, hub panels,
    // hub toasts, splash, update notice.
    layers_.add_overlay(hud_.widget());
    layers_.add_overlay(toasts_.widget());
    layers_.add_overlay(screensView_.widget());
    effects_.set_name("effects");
    layers_.add_overlay(effects_);
    layers_.add_overlay(hubLayers_.panelLayer());
    layers_.add_overlay(hubLayers_.toastLayer());
    layers_.add_overlay(splash_.widget());
    layers_.add_overlay(hubLayers_.noticeLayer());
}

void GameWindow::startHub() {
    // The hub's own developer switch also counts any stored key ending in ".debug".
    bool developer = developer_;
    for (const std::string& key : store_.keys()) developer = developer || key.ends_with(".debug");

    // The hub's card backs show its motifs in their centre.
    table_.setMotifPainter([](cairo_t* cr, std::string_view motif, double cx, double cy,
                              double size, table::Rgb colour, table::Rgb second) {
        hub::drawMotif(cr, motif, cx, cy, size, colour, second);
    });
    hubLayers_.onAction = [this](const hub::HubAction& action) {
        sound_.unlock();
        sound_.play("ui");
        hub_->onAction(action);
        ++hubChanges_;
        wake();
    };
    // A run driven by automation shows no falling effects, so that captures of a table at rest
    // hold still, and sends no usage ping.
    const bool quiet = automationRun();
    hubLayers_.onEffect = [this, quiet](std::string_view kind, const hub::Palette& palette,
                                        bool golden) {
        effects_.set(quiet ? "none" : kind, palette, golden);
        keepFrameBuffers(effects_.kind() != "none");
    };
    screensView_.onHubBar = [this](Gtk::Box& slot) {
        if (const auto bar = hub_->menuBar()) slot.append(hubLayers_.menuBar(*bar));
    };
    screensView_.onHubResults = [this](Gtk::Box& slot, const session::HubResults& item) {
        onHubResults(slot, item);
    };

    hub_ = std::make_unique<hub::Hub>(
        hub::HubServices{store_, clock_, portalOnly_, browser_, clipboard_, hubLayers_, timers_},
        hubSettings(options_, developer, quiet));
    controller_->attachHub(*hub_);
    hub_->init(controller_->hubHost());
}

void GameWindow::onHubResults(Gtk::Box& slot, const session::HubResults& item) {
    if (!hub_ || !hub_->started()) return;
    const hub::ResultsAdditions additions = hub_->resultsAdditions(item.heading, item.text);
    if (item.part == session::HubResults::Part::Share) {
        slot.append(hubLayers_.shareButton(additions.shareMessage));
    } else {
        slot.append(hubLayers_.moreGamesRow(additions));
    }
}

void GameWindow::connectInput() {
    // On the window, in the capture phase, added first: it sees each input before any widget
    // below does, and lets it go on.
    auto anyInput = Gtk::EventControllerLegacy::create();
    anyInput->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    anyInput->signal_event().connect(
        [this](const Glib::RefPtr<const Gdk::Event>& event) {
            onAnyInput(*event);
            return false;
        },
        false);
    add_controller(anyInput);

    auto drag = Gtk::GestureDrag::create();
    drag->set_button(GDK_BUTTON_PRIMARY);
    Gtk::GestureDrag* gesture = drag.get();  // owned by the table widget
    drag->signal_drag_begin().connect([this, gesture](double x, double y) {
        wake();
        dragStartX_ = x;
        dragStartY_ = y;
        // A press that picks up cards captures the pointer until it is released.
        if (controller_->press(x, y)) {
            gesture->set_state(Gtk::EventSequenceState::CLAIMED);
        }
    });
    drag->signal_drag_update().connect([this](double dx, double dy) {
        controller_->pointerMove(dragStartX_ + dx, dragStartY_ + dy);
        wake();
    });
    drag->signal_drag_end().connect([this](double dx, double dy) {
        wake();  // the time the card lay held does not count
        controller_->pointerMove(dragStartX_ + dx, dragStartY_ + dy);
        controller_->endDrag();
        wake();
    });
    drag->signal_cancel().connect([this](Gdk::EventSequence*) {
        wake();  // the time the card lay held does not count
        controller_->endDrag();
        wake();
    });
    table_.add_controller(drag);

    // Tabbing to the table shows the keyboard cursor, so the table has something to say.
    auto tableFocus = Gtk::EventControllerFocus::create();
    tableFocus->signal_enter().connect([this] {
        if (!lastKeyTab_) return;
        controller_->revealCursor();
        wake();
    });
    table_.add_controller(tableFocus);

    // Quitting from the keyboard closes the window as its close button does, so the run is
    // stored on the way out. Alt+F4 reaches the window only where no window manager takes it.
    auto quit = Gtk::ShortcutController::create();
    quit->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    quit->add_shortcut(Gtk::Shortcut::create(
        Gtk::ShortcutTrigger::parse_string("<Control>q|<Alt>F4"),
        Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
            close();
            return true;
        })));
    add_controller(quit);

    // In the capture phase: the table's keys act on the game before a focused button sees them.
    auto keys = Gtk::EventControllerKey::create();
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this](guint keyval, guint, Gdk::ModifierType state) { return onKey(keyval, state); },
        false);
    add_controller(keys);

    // Enter goes to a bar button only when the player tabbed to it; the focus that lands there
    // when a screen closes under it was never chosen.
    property_focus_widget().signal_changed().connect([this] { focusByTab_ = lastKeyTab_; });
}

void GameWindow::onAnyInput(const Gdk::Event& event) {
    switch (event.get_event_type()) {
        case Gdk::Event::Type::BUTTON_PRESS:
        case Gdk::Event::Type::TOUCH_END:
            focusByTab_ = false;
            lastKeyTab_ = false;
            sound_.unlock();
            break;
        case Gdk::Event::Type::KEY_PRESS:
            // Opens the sound device the first time, and resumes it after a suspension.
            sound_.unlock();
            break;
        default:
            break;
    }
}

void GameWindow::onSightChanged(bool outOfSight) {
    if (outOfSight) pausedSinceFrame_ = true;
    if (!outOfSight) {
        suspendSound_.disconnect();
        return;
    }
    if (suspendSound_.connected()) return;  // already counting since the window went
    suspendSound_ = Glib::signal_timeout().connect(
        [this] {
            if (minimised_ || !is_visible()) audio_.suspend();
            return false;
        },
        kSuspendSoundDelayMs);
}

void GameWindow::onTableResized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Device pixels per logical pixel, capped at 2: sharper art would cost memory and time
    // nobody can see.
    const double scale = std::min(2, std::max(1, table_.get_scale_factor()));
    controller_->resize(width, height, scale);
    if (options_.debug) {
        std::fprintf(stderr, "drelko: table %dx%d at scale %g (display scale %d)\n", width, height,
                     scale, table_.get_scale_factor());
    }
    if (!launched_) {
        launched_ = true;
        session::LaunchOptions launch;
        launch.modeKey = options_.mode;
        launch.seed = options_.seed;
        controller_->launch(launch);
        coverHiddenTable();
        // The profile has been read by now, so the store knows whether it takes writes.
        if (!store_.writable()) {
            std::fprintf(stderr, "drelko: %s cannot be written; progress is not saved\n",
                         store_.file().string().c_str());
            controller_->toast(kReadOnlyToast);
        }
    }
    releaseMemoryLater();
    wake();
}

void GameWindow::releaseMemoryLater() {
    // A new size repaints the felt and the cards and frees the old images; once the size has
    // held still for a while, the allocator is asked to give the freed pages back, or a window
    // that was once large keeps its peak footprint for the rest of the game.
    trimMemory_.disconnect();
    trimMemory_ = Glib::signal_timeout().connect(
        [] {
            releaseFreedMemory();
            return false;
        },
        kTrimDelayMs);
}

void GameWindow::onScreenAction(const session::ScreenAction& action) {
    if (action.name == "brand") {
        sound_.unlock();
        sound_.play("ui");
        openUrl(DRELKO_WEB_SITE);
        return;
    }
    screens_.onClick(action);
    wake();
}

namespace {

Key keyOf(guint keyval) {
    switch (keyval) {
        case GDK_KEY_space:
        case GDK_KEY_KP_Space:
            return Key::Space;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            return Key::Enter;
        case GDK_KEY_Escape:
            return Key::Escape;
        case GDK_KEY_F2:
            return Key::F2;
        case GDK_KEY_Tab:
        case GDK_KEY_KP_Tab:
        case GDK_KEY_ISO_Left_Tab:
            return Key::Tab;
        case GDK_KEY_Left:
        case GDK_KEY_Right:
        case GDK_KEY_Up:
        case GDK_KEY_Down:
        case GDK_KEY_KP_Left:
        case GDK_KEY_KP_Right:
        case GDK_KEY_KP_Up:
        case GDK_KEY_KP_Down:
            return Key::Arrow;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home:
            return Key::Home;
        case GDK_KEY_End:
        case GDK_KEY_KP_End:
            return Key::End;
        default:
            return gdk_keyval_to_unicode(keyval) != 0 ? Key::Character : Key::Other;
    }
}

// The controller's name for a key that types no character.
session::KeyPress::Special specialOf(guint keyval) {
    using Special = session::KeyPress::Special;
    switch (keyval) {
        case GDK_KEY_F2:
            return Special::F2;
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left:
            return Special::Left;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right:
            return Special::Right;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            return Special::Up;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            return Special::Down;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home:
            return Special::Home;
        case GDK_KEY_End:
        case GDK_KEY_KP_End:
            return Special::End;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            return Special::Enter;
        case GDK_KEY_Escape:
            return Special::Escape;
        default:
            return Special::None;
    }
}

}  // namespace

bool GameWindow::onKey(guint keyval, Gdk::ModifierType state) {
    const auto held = [state](Gdk::ModifierType m) { return (state & m) != Gdk::ModifierType{}; };
    KeyInput input;
    input.key = keyOf(keyval);
    input.character = static_cast<char32_t>(gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval)));
    input.ctrl = held(Gdk::ModifierType::CONTROL_MASK);
    input.meta = held(Gdk::ModifierType::META_MASK);
    input.shift = held(Gdk::ModifierType::SHIFT_MASK);
    lastKeyTab_ = input.key == Key::Tab;
    if (lastKeyTab_) focusByTab_ = true;

    KeyContext context;
    context.textField = dynamic_cast<Gtk::Editable*>(get_focus()) != nullptr;
    context.screenOpen = !screens_.shown().empty();
    context.focusByTab = focusByTab_;
    context.hubPanel = hub_ && hub_->panelOpen();
    Gtk::Widget* focus = get_focus();
    context.tableFocus = focus == nullptr || focus == &table_;
    context.runPicked = controller_->runPicked();

    switch (routeKey(input, context)) {
        case KeyRoute::Toolkit:
            return false;
        case KeyRoute::Swallow:
            return true;
        case KeyRoute::Escape: {
            if (context.hubPanel) {
                hub_->close();
                wake();
                return true;
            }
            const auto* game = controller_->game();
            const bool used = screens_.escape(game && !controller_->ended());
            wake();
            return used;
        }
        case KeyRoute::Controller: {
            session::KeyPress press;
            press.key = input.key == Key::Space ? U' ' : input.character;
            press.ctrl = input.ctrl;
            press.meta = input.meta;
            press.shift = input.shift;
            press.special = specialOf(keyval);
            controller_->keyPress(press);
            // Moving the cursor takes the focus to the table: the next Enter plays the card
            // there, not the bar button the player tabbed to before.
            const bool cursorMove =
                input.key == Key::Arrow || input.key == Key::Home || input.key == Key::End ||
                (input.key == Key::Character && input.character >= U'0' && input.character <= U'9');
            if (cursorMove && !context.tableFocus) table_.grab_focus();
            wake();
            // Used up even when the game ignored it: a focused button must never take it.
            return true;
        }
    }
    return false;
}

void GameWindow::startSplash() {
    // A game asked for on the command line is what the player wants to see: the table shows at
    // once, with no brand moment in front of it.
    if (options_.mode) {
        splash_.remove();
        return;
    }
    const unsigned fadeMs = developer_ ? 0 : kSplashFadeMs;
    const unsigned goneMs = developer_ ? kQuickSplashMs : kSplashGoneMs;
    splashFade_ = Glib::signal_timeout().connect(
        [this] {
            splash_.startFade();
            return false;
        },
        fadeMs);
    splashGone_ = Glib::signal_timeout().connect(
        [this] {
            splash_.remove();
            return false;
        },
        goneMs);
}

void GameWindow::watchFrames() {
    // A frame starts with its update or, when nothing animates, its layout; it ends once painted.
    const auto start = [this] {
        const std::int64_t frame = get_frame_clock()->get_frame_counter();
        if (frame == timedFrame_) return;
        timedFrame_ = frame;
        frameStartUs_ = g_get_monotonic_time();
    };
    frameWatch_[0] = get_frame_clock()->signal_update().connect(start, false);
    frameWatch_[1] = get_frame_clock()->signal_layout().connect(start, false);
    frameWatch_[2] = get_frame_clock()->signal_paint().connect(
        [this] {
            const double ms = static_cast<double>(g_get_monotonic_time() - frameStartUs_) / 1000.0;
            if (ms > kSlowFrameMs) std::fprintf(stderr, "drelko: slow frame %.1f ms\n", ms);
        },
        true);
}

void GameWindow::logControlsIfChanged() {
    const bool hudShown = hud_.widget().get_visible();
    const bool hubPanel = hub_ && hub_->panelOpen();
    const std::pair size{get_width(), get_height()};
    if (screens_.changes() == loggedChanges_ && hudShown == loggedHud_ && size == loggedSize_ &&
        hubPanel == loggedHubPanel_ && hubChanges_ == loggedHubChanges_) {
        return;
    }
    loggedChanges_ = screens_.changes();
    loggedHud_ = hudShown;
    loggedSize_ = size;
    loggedHubPanel_ = hubPanel;
    loggedHubChanges_ = hubChanges_;
    std::vector<ControlPlace> places = controlPlaces(screensView_.widget(), *this);
    const auto add = [&](Gtk::Widget& layer) {
        for (ControlPlace& place : controlPlaces(layer, *this)) places.push_back(std::move(place));
    };
    if (hudShown) add(hud_.widget());
    if (hubPanel) add(hubLayers_.panelLayer());
    std::fputs(controlMapText(places).c_str(), stderr);
}

void GameWindow::frame(std::int64_t ms) {
    pausedSinceFrame_ = false;
    coverHiddenTable();
    offerTableFocus();
    controller_->frame(ms);
    toasts_.sync(controller_->toasts().shown(), clock_.monotonicMs());
}

void GameWindow::takeOffer() {
    if (controller_ && controller_->undoToWinningLine()) wake();
}

void GameWindow::catchUp() {
    const std::int64_t now = clock_.monotonicMs();
    // Out of sight the frames stop as the display's do, and the next one is a pause's.
    if (pausedSinceFrame_) {
        frame(now);
        return;
    }
    coverHiddenTable();
    offerTableFocus();
    controller_->idleFrame(now);
    toasts_.sync(controller_->toasts().shown(), now);
}

void GameWindow::offerTableFocus() {
    const bool playing =
        controller_->game() != nullptr && screens_.shown().empty() && !(hub_ && hub_->panelOpen());
    if (table_.get_focusable() != playing) table_.set_focusable(playing);
}

void GameWindow::coverHiddenTable() {
    // The main menu's own background and a modal's still backdrop hide the table whole: drawing
    // it behind them, the start-up's first frame among them, would be work nobody sees.
    table_.setCovered(screensView_.hidesTable());
}

void GameWindow::wake() {
    if (idleStep_.connected()) {
        idleStep_.disconnect();
        catchUp();
    }
    if (tickId_ != 0) return;
    tickId_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
        frame(clock->get_frame_time() / 1000);
        if (tableMoving_) return true;
        tickId_ = 0;
        sleep();
        return false;
    });
}

void GameWindow::sleep(bool outOfSight) {
    // Out of sight nothing is due: the window only looks again now and then.
    const std::int64_t now = clock_.monotonicMs();
    const std::int64_t due =
        outOfSight ? now + session::Controller::kIdleWakeMs : controller_->nextDueMs(now);
    idleStep_ = Glib::signal_timeout().connect(
        [this] {
            // Returning false ends this timer; forget it before another takes its place.
            idleStep_ = {};
            // The game clock does not run behind a minimised or hidden window.
            if (minimised_ || !is_visible()) {
                pausedSinceFrame_ = true;
                sleep(true);
                return false;
            }
            catchUp();
            if (tableMoving_) {
                wake();
            } else {
                sleep();
            }
            return false;
        },
        static_cast<unsigned>(std::max<std::int64_t>(1, due - now)));
}

void GameWindow::stopFrames() {
    // The window is about to go: nothing may run on it any more.
    if (tickId_ != 0) remove_tick_callback(tickId_);
    tickId_ = 0;
    idleStep_.disconnect();
    suspendSound_.disconnect();
    trimMemory_.disconnect();
}

void GameWindow::storeRun() {
    if (controller_) controller_->storeRun();
}

void GameWindow::syncOnHide() {
    if (hub_) hub_->windowHidden();
}

bool GameWindow::finishRequests() {
    return http_.finishKeepAlive(SoupHttpClient::kKeepAliveGrace);
}

void GameWindow::logStartUp() {
    firstPaint_.disconnect();
    const double ms = static_cast<double>(g_get_monotonic_time() - processStartUs_) / 1000.0;
    std::fprintf(stderr, "drelko: first frame on screen %.1f ms after start\n", ms);
}

}  // namespace drelko::host
