#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtkmm.h>

#include "table/art/card_art.hpp"
#include "table/art/cascade_trail.hpp"
#include "table/art/felt_cache.hpp"
#include "table/art/font.hpp"
#include "table/art/look_backs.hpp"
#include "table/art/slot_art.hpp"
#include "table/table_view.hpp"
#include "table/widget/card_nodes.hpp"
#include "table/widget/drawn_image.hpp"
#include "table/widget/focus_node.hpp"

namespace drelko::table {

// The card typeface at the two weights the table paints with.
struct CardFonts {
    std::optional<CardFont> bold;      // 700: indices, pips' letters, slot letters, deal counts
    std::optional<CardFont> semiBold;  // 600: the free cells' label
};

// The widget the table is drawn in. Each frame `advance` moves the TableView's animations on and
// queues a redraw only when the picture changed; `snapshot` then lays the frame out as render
// nodes from cached textures (felt, slots, faces, backs, counts), so nothing is painted per frame
// but the cascade's trail while it runs.
class TableWidget : public Gtk::Widget {
  public:
    // How long the window's size must hold still before the felt is painted for it; meanwhile
    // the previous felt is stretched over the window.
    static constexpr unsigned kFeltSettleMs = 150;
    // Moving cards per group: few enough that the toolkit's comparison of two frames never
    // gives up on a group.
    static constexpr std::size_t kMovingRun = 8;

    explicit TableWidget(CardFonts fonts);
    ~TableWidget() override;
    TableWidget(const TableWidget&) = delete;
    TableWidget& operator=(const TableWidget&) = delete;

    TableView& view() { return view_; }
    const TableView& view() const { return view_; }

    // Window size in logical pixels and device pixels per logical pixel.
    void layout(double width, double height, double scale);
    void applyTheme(bool leftHand, const ThemeEntry& felt, std::string_view backId);
    void registerLookBack(std::string id, LookBack back) {
        looks_.registerBack(std::move(id), std::move(back));
    }
    // Who paints the motifs in the centre of the hub's card backs.
    void setMotifPainter(MotifPainter painter) { looks_.setPainter(std::move(painter)); }
    void setGame(std::shared_ptr<const engine::Game> game, bool resumed);

    // What the keyboard cursor marks; its rings are drawn over the cards from the next frame.
    void showFocus(const FocusMarks& marks) { view_.focus = marks; }
    // What a screen reader says of the table: its name (what lies under the keyboard cursor) and
    // its description (what the last key did). Only a change reaches the accessibility layer.
    void describe(const std::string& label, const std::string& description);

    // One frame of dt seconds. Returns whether anything still moves or pulses, that is whether
    // the next display refresh will need a frame too.
    bool advance(double dt);

    // While an opaque screen lies over the whole table nothing of it can be seen: it draws
    // nothing, and the felt for a new size is not painted until the table shows again.
    void setCovered(bool covered);
    bool covered() const { return covered_; }

    // Called with the new logical size whenever the widget is given one.
    sigc::signal<void(int, int)>& signalResized() { return resized_; }

  protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

  private:
    void rebuildArt();
    void drawBackground(GtkSnapshot* snapshot);
    // Everything over the felt: slots, the hint ring, cards, Spider's count, the cascade trail.
    void drawGame(GtkSnapshot* snapshot);
    // Whether the window is drawn by the toolkit's Cairo renderer (no graphics card).
    bool drawnWithCairo();
    void drawSlots(GtkSnapshot* snapshot);
    void drawCards(GtkSnapshot* snapshot, const std::vector<DrawnCard>& cards);
    std::vector<DrawnCard> shownCards() const;
    void drawDealsLeft(GtkSnapshot* snapshot);
    const DrawnImage& slotImage(SlotMark mark);
    void markChanged();
    // Forgets the slot and count images when the card size or scale changed.
    void dropSizedImages();

    TableView view_;
    // The table felt (its colours paint the background, its accent the hint marks) and the id
    // of the card back the card art is asked for.
    ThemeEntry tableTheme_ = tableFelts().front();
    std::string backId_ = "kavoru";
    FeltCache feltCache_;
    CardFonts fonts_;
    LookBacks looks_;
    CardArt art_;

    // The card art as the renderer takes it, made again when the art was repainted.
    std::array<std::array<DrawnImage, 13>, 4> faces_;
    DrawnImage back_;
    // Slot images for the current card size, by mark.
    std::array<DrawnImage, 5> slots_;
    std::array<double, 3> sizedKey_{};  // cw, ch, dpr they were painted for
    // The count under Spider's stock and what it was painted for.
    DrawnImage dealsLeft_;
    DealsLeft dealsLeftKey_;
    DrawnImage felt_;
    std::string feltKey_;
    bool resizing_ = false;
    sigc::connection feltSettle_;  // disconnected in the destructor
    CascadeTrail trail_;
    DrawnImage trailImage_;
    // Whether the frame being drawn goes to the Cairo renderer, and the Cairo nodes of the last
    // frame that drew there, handed over again for what has not moved.
    bool cairo_ = false;
    bool covered_ = false;
    CairoNodes cairoNodes_;
    CardNodes cardNodes_;
    FocusNode focusNode_;

    // What the last frame showed, to tell whether the next one differs.
    std::vector<DrawnCard> shown_;
    std::optional<DealsLeft> shownDealsLeft_;
    std::vector<FocusOutline> shownFocus_;
    std::string label_;
    std::string description_;
    bool changed_ = true;
    int allocatedWidth_ = -1;
    int allocatedHeight_ = -1;
    sigc::signal<void(int, int)> resized_;
};

}  // namespace drelko::table
