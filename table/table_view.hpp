#pragma once

#include <memory>
#include <optional>

#include "engine/game.hpp"
#include "table/card_vis.hpp"
#include "table/drag_state.hpp"
#include "table/fan.hpp"
#include "table/hit.hpp"
#include "table/layout.hpp"
#include "table/target_map.hpp"

namespace drelko::table {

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

  private:
    TableFrame frame() const { return {W, H, top, bottom}; }
};

}  // namespace drelko::table
