#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/advice.hpp"
#include "engine/game.hpp"
#include "engine/solver.hpp"
#include "hub/hub.hpp"
#include "platform/clock.hpp"
#include "platform/key_value_store.hpp"
#include "platform/random.hpp"
#include "session/one_shot_timers.hpp"
#include "session/profile.hpp"
#include "session/screen_actions.hpp"
#include "session/screen_surface.hpp"
#include "session/sound.hpp"
#include "session/table_cursor.hpp"
#include "session/table_surface.hpp"
#include "session/toast_column.hpp"
#include "session/verdict_watch.hpp"

namespace drelko::session {

// A key press as the window reports it: the character of the key (case as typed) and the
// modifiers held.
struct KeyPress {
    // Keys that type no character.
    enum class Special { None, F2, Left, Right, Up, Down, Home, End, Enter, Escape };

    char32_t key = 0;
    bool ctrl = false;
    bool meta = false;
    Special special = Special::None;
    bool shift = false;
};

// How the program was asked to start.
struct LaunchOptions {
    std::optional<std::string> modeKey;
    std::optional<engine::Seed> seed;  // only with a mode
};

// The surface's size in device pixels.
struct PixelSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The program's main object: owns the current game and the player's profile, turns commands
// and pointer input into engine calls, consumes the game's events, keeps the books of a win and
// runs the per-frame loop. Everything runs on the user-interface thread; all times are
// milliseconds of the clock's monotonic time, the frame time stamps included.
class Controller final : public ScreenActions {
  public:
    static constexpr double kMaxStep = 0.1;
    // A still table needs a frame at least this often, and the clock's next second a little
    // after it has come.
    static constexpr std::int64_t kIdleWakeMs = 1000;
    static constexpr std::int64_t kClockMarginMs = 5;
    static constexpr double kAutoDelay = 0.12;
    static constexpr double kFinishDelay = 0.07;
    static constexpr double kAutoRest = 0.15;
    static constexpr double kBeginDelay = 0.5;
    static constexpr std::int64_t kShuffleDelayMs = 30;
    static constexpr std::int64_t kTipDelayMs = 900;
    static constexpr std::int64_t kResultsDelayMs = 2600;
    static constexpr double kDragThreshold = 8;

    // Loads the profile, hands the sound settings over, applies the theme and reads the
    // Continue label.
    Controller(platform::KeyValueStore& store, platform::Clock& clock, platform::Random& random,
               Sound& sound, TableSurface& table, ScreenSurface& screens);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // The first screen: the game asked for at once, else the main menu (and, a little later,
    // the daily gift when one waits).
    void launch(const LaunchOptions& options);

    // --- the hub ---
    static constexpr std::int64_t kAutoDailyDelayMs = 1900;
    // The hub this game takes part in; attach before `launch`. Without one the game runs alone.
    void attachHub(hub::Hub& hub) { hub_ = &hub; }
    // The record the hub is started with.
    hub::HubHost hubHost();
    // Puts a hub look in use in the "table" or "back" slot, or (none) gives the slot back to the
    // player's own choice.
    void applyHubLook(std::string_view slot, const hub::HubItem* item);

    // --- games ---
    void start(std::string_view modeKey);
    void startDaily();
    void begin(engine::Game game, bool resumed = false);
    void after();
    void recordWin();
    void abandon();
    void storeRun();
    void clearRun();
    void refreshSavedLabel();
    void applyTheme();
    PixelSize resize(double width, double height, double scale);

    // --- what the screens ask for ---
    void play(std::string_view modeKey) override;
    void daily() override;
    void resumeSaved() override;
    void persist() override;
    void menu() override;
    void newGame() override;
    void undo() override;
    void hint() override;
    void finish() override;
    void restartDeal() override;
    void setTheme() override;

    // --- input ---
    // Returns whether the key's default action is to be suppressed. Besides the commands, keys
    // play the table through the keyboard cursor (cursor_keys.cpp): arrows, Home, End and the
    // column digits move it; Enter sends the run under it to its best place as a tap does; a
    // period or Shift+Enter picks the run up, the movement keys then choose among the piles
    // that take it, Enter drops it there and Escape puts it back.
    bool keyPress(const KeyPress& key);
    // The keyboard cursor; a pointer press hides it until the next movement key.
    const TableCursor& cursor() const { return cursor_; }
    // Whether the keyboard holds a run, which Escape then puts back.
    bool runPicked() const { return cursor_.picked().has_value(); }
    // Shows the cursor where it is (the table got the keyboard focus).
    void revealCursor();
    // Pointer press on the table; returns whether a drag began (the pointer is to be captured).
    bool press(double x, double y);
    void pointerMove(double x, double y);
    // Pointer release or cancel.
    void endDrag();

    // --- frame loop ---
    void frame(std::int64_t ms);
    // The frame after a stretch in which the host ran none, the window in sight, because the
    // table was still and nothing was due before `nextDueMs`: the clock and the wait for the
    // next automatic move count the whole stretch, as the display's frames would have, then the
    // frame runs as usual. (Time out of sight never counts: the host calls `frame` then.)
    void idleFrame(std::int64_t ms);
    // While the table is still, when the next frame is needed: a one-shot timer, an automatic
    // move that may be waiting, the next second of the game clock, a toast starting to fade or
    // going. Never later than a second from `ms`, nor earlier than `ms`.
    std::int64_t nextDueMs(std::int64_t ms) const;
    // Runs the one-shot timers that are due now; `frame` does so too.
    void runTimers();

    // --- state ---
    const engine::Game* game() const { return game_.get(); }
    const std::string& modeKey() const { return modeKey_; }
    bool ended() const { return ended_; }
    bool usedUndo() const { return usedUndo_; }
    bool counted() const { return counted_; }
    // Whether the player has acted in the current game (a move, a draw, a tap or the finish).
    bool acted() const { return acted_; }
    bool autoAll() const { return autoAll_; }
    double autoTimer() const { return autoTimer_; }
    Profile& profile() { return profile_; }
    const ToastColumn& toasts() const { return toasts_; }
    // Shows a game toast; the host uses it for what only it can know (a read-only data folder).
    void toast(std::string_view text);

    // --- whether the game can still be won (lost_game.cpp) ---
    // Klondike and FreeCell positions are searched on a worker thread once the table settles
    // after a move. A position proven lost is said once ("No way to win from here."), with an
    // offer to undo back to the latest position in the history a win is open from; U or the
    // offer's button takes it up. Runs on the worker thread when an answer is ready; the host
    // brings the user-interface thread round, which takes the answers in its next frame.
    void onVerdictAnswer(std::function<void()> wake) { verdicts_.setWake(std::move(wake)); }
    // The verdict on the table as it stands: Unknown until a search has decided it.
    engine::Verdict verdictNow() const;
    // Whether the worker is searching or has a question waiting.
    bool judging() const { return verdicts_.busy(); }
    // Takes up the standing offer to undo back to a winning position; false when none stands.
    bool undoToWinningLine();
    // The toast that carries the standing offer, if one does.
    std::optional<std::uint64_t> offerToast() const;

  private:
    void saveProfile();
    void autoStep();
    // The run from card `at` of pile `pile` to its best place, as a tap sends it. Refused, the
    // run shakes and the "nope" sound plays. Returns the pile it went to, or -1.
    int tapRun(int pile, int at);
    // A press on the stock, by pointer or key: draws or deals; a Klondike stock with nothing
    // left says no.
    void pressStock();

    // --- the keyboard cursor (cursor_keys.cpp) ---
    bool cursorKey(const KeyPress& key);
    void cursorStep(CursorStep step);
    void cursorDigit(int n);
    // What Enter and the pick-up key share: the hidden cursor, a drag and a held run first; a
    // spot whose card cannot be picked up refused.
    bool cursorKeyDone();
    bool refuseUnpickable(const Spot& spot);
    // Enter: acts on the spot as a tap (or on the stock, as its press), or drops a held run.
    void cursorEnter();
    // A period or Shift+Enter: picks the run up, or drops the one held.
    void cursorPick();
    void dropPicked();
    void putBackPicked();
    // The refusal of a key on a spot: a face-up card shakes with the run on it, and the
    // "nope" sound plays.
    void refuseSpot(const Spot& spot);
    // Hands the cursor's marks and words to the table.
    void showCursor();

    // --- the verdict (lost_game.cpp) ---
    // Takes the worker's answers, and asks about the table once it has settled after a change.
    void watchVerdict();
    void heed(const VerdictAnswer& answer);
    void withdrawOffer();
    void forgetVerdicts();
    bool leftHand() const { return profile_.settings.leftHand; }
    // The player's own action in the current game: from now on a move counts the game played.
    void playerActs() { acted_ = true; }
    std::int64_t now() const { return clock_.monotonicMs(); }

    platform::KeyValueStore& store_;
    platform::Clock& clock_;
    platform::Random& random_;
    Sound& sound_;
    TableSurface& view_;
    ScreenSurface& ui_;

    // Klondike hints ask the full solver.
    const engine::SolverHook solver_ = [](const engine::Game& g) { return engine::solverStep(g); };
    Profile profile_;
    hub::Hub* hub_ = nullptr;
    // Hub looks in use: they override the profile's felt and back.
    std::optional<table::ThemeEntry> hubTable_;
    std::string hubBackId_;
    std::shared_ptr<engine::Game> game_;
    std::uint64_t gameSerial_ = 0;  // changes with every game made current
    std::string modeKey_;
    bool ended_ = false;
    bool usedUndo_ = false;
    bool counted_ = false;
    bool acted_ = false;
    bool autoAll_ = false;
    double autoTimer_ = 0;
    // The last automatic-move check found nothing, and no move has been made since.
    bool autoQuiet_ = false;
    double width_ = 0;
    double height_ = 0;
    double scale_ = 1;
    std::int64_t lastFrame_ = 0;
    TableCursor cursor_;
    // What the last key did, in words; cleared when the cursor moves on.
    std::string news_;
    OneShotTimers timers_;
    ToastColumn toasts_;

    // What the searches decided, by exact table key, for the current game.
    KnownVerdicts known_;
    // The table last asked about (empty: none yet in this game).
    std::string askedKey_;
    // The table may have changed since it was last asked about: only then is its key worked out.
    bool tableChanged_ = true;
    // The loss has been said (and the undo-back offered) since the game was last winnable.
    bool lostSaid_ = false;
    bool offerMade_ = false;
    struct Offer {
        std::string key;  // the table it was made on
        int steps = 0;
        std::uint64_t toast = 0;
    };
    std::optional<Offer> offer_;
    // Last: its worker stops before anything it answers about goes.
    VerdictWatch verdicts_;
};

}  // namespace drelko::session
