#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game.hpp"
#include "table/card_vis.hpp"
#include "table/cascade.hpp"
#include "table/deals_left.hpp"
#include "table/drag_state.hpp"
#include "table/draw_list.hpp"
#include "table/fan.hpp"
#include "table/felt_cache.hpp"
#include "table/hint_state.hpp"
#include "table/hit.hpp"
#include "table/layout.hpp"
#include "table/paint_handles.hpp"
#include "table/round_rect.hpp"
#include "table/shake_state.hpp"
#include "table/target_map.hpp"
#include "table/theme.hpp"
#include "table/uniform.hpp"

namespace drelko::table {

struct CardArt;

// The one table object: where every pile and card of the shown game lies, which card a point
// touches, the run held by the pointer, and the drawn state of every card. It reads the game and
// never changes it. The geometry of the current layout (`cw`, `ch`, `gap`, `padX`, `slots`) is
// its base; `layout` recomputes it.
class TableView : public TableGeometry {
  public:
    // Window size, logical pixels, and device pixels per logical pixel; set by `layout`.
    double W = 400;
    double H = 800;
    double dpr = 1;
    // Bands at the top and bottom of the window left to the heads-up display.
    double top = 60;
    double bottom = 80;
    // Left-handed Klondike: stock on the right, foundations on the left.
    bool leftHand = false;

    // The game shown. The view keeps the last one handed to it until the next `setGame`.
    std::shared_ptr<const engine::Game> g;
    VisMap vis;
    std::optional<DragState> drag;

    // Stores the size and scale and, with a game set, places the piles for its family.
    void layout(double width, double height, double scale);

    // Shows a game: clears the drag, lays the table out for its family and sets up every card's
    // drawn state, in place when resumed, else gathered face down on the first slot, ready to
    // glide out.
    void setGame(std::shared_ptr<const engine::Game> game, bool resumed = false);

    // Puts every card at its target place at once.
    void snap();

    // Fan steps of pile `pile` as it is now.
    FanSteps offsets(int pile) const;

    // Target place of every card, piles in index order, each pile bottom first; computed afresh
    // from the game at every call.
    TargetMap targets() const;

    // The card or empty slot under a point, by target places; none when nothing is there.
    std::optional<HitResult> hit(double x, double y) const;

    // The pile a held run drawn at (x, y) would land on, or -1.
    int dropTarget(double x, double y) const;

    // Takes the run from card `at` of pile `pile` to the top into the pointer's hold, grabbed at
    // the lowest card's drawn position. Does nothing for a card the game does not have.
    void startDrag(int pile, int at, double px, double py);

    // True while any card is more than 1 px away from its target place.
    bool busy() const;

    // --- animation (table_view_animate.cpp) ---

    // The table felt: its colours paint the background, its accent the hint marks.
    ThemeEntry tableTheme = tableFelts().front();
    // Id of the card back the drawing side asks the card art for.
    std::string backId = "kavoru";
    std::optional<HintState> hint;
    std::optional<ShakeState> shakeState;
    // The win cascade: the copies still on screen and the seconds since it began.
    std::vector<FlyingCard> flies;
    double flyT = 0;
    // Cascade copies moved since the trail was last painted, waiting to be added to it.
    std::vector<FlyingCard> trailStamps;
    // The cascade's accumulated image; never cleared while the cascade runs, dropped after it.
    Surface trail;
    // The cached background.
    FeltCache bg;
    // Frame time shown so far, milliseconds: the clock of the hint's pulse.
    double pulseMs = 0;
    // Where the cascade's random speeds come from.
    Uniform uniform = systemUniform();

    // One frame of dt seconds (at most 0.1): cards glide and turn toward their places, held
    // cards follow the drag, the cascade moves, and the hint and shake run down. A different
    // game than at the last frame ends the hint, the shake and the cascade.
    void animate(double dt);

    // Shakes the cards (a refused run) for 0.35 s, replacing any shake in progress.
    void shake(std::vector<int> ids);

    // Shows a hint for 1.6 s, replacing the one shown: a move pulses the moved cards and rings
    // the destination; a press on the stock pulses its top card. No hint clears it.
    void showHint(const engine::Hint& advice);
    void clearHint();

    // Starts the win cascade from the foundations' cards.
    void startCascade();

    // The background for the current size, scale and felt.
    cairo_surface_t* background();

    // The cards in drawing order with their image rectangles, shadows' anchors and hint marks.
    std::vector<DrawnCard> drawList() const;

    // The ring around the hinted destination (its top card's place, or its slot when empty).
    std::optional<RoundRect> hintRing() const;

    // Opacity of the hint's ring and outlines now: 0.5 + 0.4 sin(pulseMs / 120).
    double hintOpacity() const;

    // Spider's count of deals left under its stock, or none.
    std::optional<DealsLeft> dealsLeft() const;

    // Adds the waiting cascade copies to the trail image (W x dpr by H x dpr device pixels,
    // made anew when the window size changed) with faces from `art`, and returns it; null when
    // no cascade runs.
    cairo_surface_t* paintTrail(const CardArt& art);

  private:
    TableFrame frame() const { return {W, H, top, bottom}; }

    // Ends the hint, the shake and the cascade when the game shown is not the one they belong
    // to.
    void followGame();

    // The game the hint, the shake and the cascade belong to.
    std::weak_ptr<const engine::Game> animated_;
};

}  // namespace drelko::table
