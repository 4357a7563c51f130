#include "table/widget/table_widget.hpp"

#include <algorithm>
#include <cmath>

#include "table/art/felt_cache.hpp"
#include "table/round_rect.hpp"
#include "table/widget/drawn_image.hpp"
#include "table/widget/node_shapes.hpp"
#include "ui/accessible.hpp"
#include "ui/drawn_with_cairo.hpp"

namespace drelko::table {

TableWidget::TableWidget(CardFonts fonts) : fonts_(std::move(fonts)) {
    set_name("table");
    set_hexpand(true);
    set_vexpand(true);
    // The keyboard plays on the table, so Tab reaches it and a screen reader can read it out.
    set_focusable(true);
    describe("Card table", "");
}

TableWidget::~TableWidget() {
    feltSettle_.disconnect();
}

void TableWidget::layout(double width, double height, double scale) {
    const bool resized = width != view_.width || height != view_.height;
    view_.layout(width, height, scale);
    if (resized && felt_) {
        // Reuse the old felt stretched until the size holds still.
        resizing_ = true;
        feltSettle_.disconnect();
        feltSettle_ = Glib::signal_timeout().connect(
            [this] {
                resizing_ = false;
                markChanged();
                return false;
            },
            kFeltSettleMs);
    }
    rebuildArt();
    markChanged();
}

void TableWidget::applyTheme(bool leftHand, const ThemeEntry& felt, std::string_view backId) {
    view_.leftHand = leftHand;
    tableTheme_ = felt;
    backId_ = std::string(backId);
    view_.layout(view_.width, view_.height, view_.dpr);
    rebuildArt();
    markChanged();
}

void TableWidget::setGame(std::shared_ptr<const engine::Game> game, bool resumed) {
    view_.setGame(std::move(game), resumed);
    rebuildArt();
    markChanged();
}

void TableWidget::describe(const std::string& label, const std::string& description) {
    if (label != label_) {
        label_ = label;
        ui::setAccessibleName(*this, label_);
    }
    if (description != description_) {
        description_ = description;
        ui::setAccessibleDescription(*this, description_);
    }
}

void TableWidget::rebuildArt() {
    if (!view_.game()) return;
    dropSizedImages();
    const int oldW = art_.w;
    const int oldH = art_.h;
    const std::string oldBack = art_.backId;
    cardArt(art_, view_.cw * view_.dpr, view_.ch * view_.dpr, backId_, looks_,
            fonts_.bold ? &*fonts_.bold : nullptr);
    if (art_.w != oldW || art_.h != oldH) {
        for (int suit = 0; suit < 4; ++suit) {
            for (int rank = 1; rank <= 13; ++rank) {
                faces_[static_cast<std::size_t>(suit)][static_cast<std::size_t>(rank - 1)] =
                    sharedImage(faceImage(art_, suit, rank));
            }
        }
        back_ = sharedImage(art_.back.get());
    } else if (art_.backId != oldBack) {
        back_ = sharedImage(art_.back.get());
    }
}

void TableWidget::dropSizedImages() {
    const std::array<double, 3> key{double(view_.cw), double(view_.ch), view_.dpr};
    if (key == sizedKey_) return;
    sizedKey_ = key;
    slots_ = {};
    dealsLeft_ = {};
}

void TableWidget::markChanged() {
    changed_ = true;
    queue_draw();
}

bool TableWidget::advance(double dt) {
    view_.animate(dt);

    bool changed = std::exchange(changed_, false);
    // The trail grows while the cascade runs (its last moves included) and goes with it.
    const std::vector<FlyingCard> stamps = view_.takeCascadeStamps();
    if (view_.cascadeRunning() || !stamps.empty()) {
        cairo_surface_t* trail =
            trail_.add(stamps, art_, view_.width, view_.height, view_.dpr, view_.cw, view_.ch);
        trailImage_ = liveImage(trail, !drawnWithCairo());
        changed = true;
    } else if (trail_.image() || trailImage_) {
        trail_.clear();
        trailImage_ = {};
        changed = true;
    }

    std::vector<DrawnCard> cards = shownCards();
    if (cards != shown_) {
        shown_ = std::move(cards);
        changed = true;
    }
    const std::optional<DealsLeft> deals = view_.dealsLeft();
    if (deals != shownDealsLeft_) {
        shownDealsLeft_ = deals;
        changed = true;
    }
    std::vector<FocusOutline> focus = view_.focusOutlines();
    if (focus != shownFocus_) {
        shownFocus_ = std::move(focus);
        changed = true;
    }
    // The hint pulses while it lasts.
    if (view_.hintShown()) changed = true;
    if (changed) queue_draw();

    // Cards on their way keep the frames coming even through a frame that moved nothing.
    const bool underway = std::ranges::any_of(
        shown_, [](const DrawnCard& c) { return !c.settled && c.lift != Lift::Held; });
    return changed || underway || view_.hintShown() || view_.shaking() || view_.cascadeRunning() ||
           (view_.drag && view_.drag->moved) || resizing_;
}

Gtk::SizeRequestMode TableWidget::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::CONSTANT_SIZE;
}

void TableWidget::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural,
                                int& minimumBaseline, int& naturalBaseline) const {
    minimum = 0;
    natural = 0;
    minimumBaseline = -1;
    naturalBaseline = -1;
}

void TableWidget::size_allocate_vfunc(int width, int height, int) {
    // The overlay gives the table its size again whenever anything above it changes size (a
    // figure of the heads-up display, a toast); only a new size is news.
    if (width == allocatedWidth_ && height == allocatedHeight_) return;
    allocatedWidth_ = width;
    allocatedHeight_ = height;
    resized_.emit(width, height);
}

void TableWidget::setCovered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    if (!covered_) queue_draw();
}

void TableWidget::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (covered_) return;
    GtkSnapshot* s = snapshot->gobj();
    cairo_ = drawnWithCairo();
    drawBackground(s);
    if (view_.game()) drawGame(s);
    cairoNodes_.endFrame();
    cardNodes_.endFrame();
}

void TableWidget::drawGame(GtkSnapshot* snapshot) {
    drawSlots(snapshot);
    if (const auto ring = view_.hintRing()) {
        gtk_snapshot_push_opacity(snapshot, view_.hintOpacity());
        GskRenderNode* outline = outlineNode(*ring, 3, tableTheme_.accent);
        gtk_snapshot_append_node(snapshot, outline);
        gsk_render_node_unref(outline);
        gtk_snapshot_pop(snapshot);
    }
    drawCards(snapshot, shownCards());
    drawDealsLeft(snapshot);
    // Over every card, always one node (empty while the cursor is hidden), so that the frames'
    // node lists keep their shape and a cursor's move repaints its two rings alone.
    gtk_snapshot_append_node(snapshot, focusNode_.node(view_.focusOutlines(), tableTheme_.accent));
    appendImage(snapshot, trailImage_, cairo_, 0, 0, view_.width, view_.height);
}

void TableWidget::drawBackground(GtkSnapshot* snapshot) {
    // The felt's grain is one texel per logical pixel and its gradients are smooth, so for the
    // Cairo renderer, which can magnify an image by repeating its pixels, the felt is painted at
    // logical size: at scale 2 a quarter of the memory and of the painting time for the same
    // picture. The OpenGL renderer magnifies by blending, which would blur the grain, so it gets
    // the felt at device size.
    const double feltScale = cairo_ ? 1.0 : view_.dpr;
    const std::string key = feltKey(view_.width, view_.height, feltScale, tableTheme_);
    if (key != feltKey_ && (!felt_ || !resizing_)) {
        felt_ = sharedImage(
            feltBackground(feltCache_, view_.width, view_.height, feltScale, tableTheme_));
        feltKey_ = key;
    }
    // While the window is being resized the old felt is stretched over it.
    const bool magnified = feltScale < get_scale_factor() && !resizing_;
    appendTiledImage(snapshot, felt_, cairo_, view_.width, view_.height, get_scale_factor(),
                     cairoNodes_, magnified);
}

bool TableWidget::drawnWithCairo() {
    return ui::drawnWithCairo(gobj());
}

const DrawnImage& TableWidget::slotImage(SlotMark mark) {
    DrawnImage& drawn = slots_[static_cast<std::size_t>(mark)];
    if (!drawn) {
        const Surface image =
            paintSlot(mark, view_.cw, view_.ch, view_.dpr, fonts_.bold ? &*fonts_.bold : nullptr,
                      fonts_.semiBold ? &*fonts_.semiBold : nullptr);
        drawn = sharedImage(image.get());
    }
    return drawn;
}

void TableWidget::drawSlots(GtkSnapshot* snapshot) {
    const auto count = std::min(view_.slots.size(), view_.game()->piles.size());
    for (std::size_t p = 0; p < count; ++p) {
        const Slot& slot = view_.slots[p];
        appendImage(snapshot, slotImage(slotMark(*view_.game(), static_cast<int>(p))), cairo_,
                    slot.x, slot.y, view_.cw, view_.ch, &cairoNodes_);
    }
}

void TableWidget::drawCards(GtkSnapshot* snapshot, const std::vector<DrawnCard>& cards) {
    const CardLook look{double(view_.cw),    double(view_.ch), tableTheme_.accent,
                        view_.hintOpacity(), cairo_,           get_scale_factor()};
    const auto imageOf = [this](const DrawnCard& c) -> const DrawnImage& {
        const bool known = c.suit >= 0 && c.suit < 4 && c.rank >= 1 && c.rank <= 13;
        return c.face && known
                   ? faces_[static_cast<std::size_t>(c.suit)][static_cast<std::size_t>(c.rank - 1)]
                   : back_;
    };
    const auto still = [&](const DrawnCard& c) {
        return c.settled && !c.hinted && c.x == c.baseX && c.w == view_.cw;
    };
    // The toolkit pairs this frame's nodes with the last frame's container by container, and
    // when some twenty children of one container changed it gives up and repaints all of it:
    // the whole table, when the waste's cards all glide back to the stock. So the cards go in
    // small groups: one for each pile with the cards resting there (every pile has its group,
    // empty or not, so that a group always pairs with its own pile's), then one group holding
    // the moving cards in runs of a few. Resting cards come before moving ones in the list, so
    // the drawing order stays.
    const std::size_t pileCount = view_.game() ? view_.game()->piles.size() : 0;
    std::vector<std::vector<GskRenderNode*>> resting(pileCount);
    std::vector<GskRenderNode*> moving;
    const auto add = [&](GskRenderNode* node, const DrawnCard& c) {
        if (c.lift == Lift::Resting && c.pile >= 0 &&
            static_cast<std::size_t>(c.pile) < pileCount) {
            resting[static_cast<std::size_t>(c.pile)].push_back(node);
        } else {
            moving.push_back(node);
        }
    };
    const auto stacked = [&](std::span<const DrawnCard> run) {
        const auto [left, right] = std::ranges::minmax(run, {}, &DrawnCard::x);
        const auto [top, bottom] = std::ranges::minmax(run, {}, &DrawnCard::y);
        return right.x - left.x <= view_.cw / 2.0 && bottom.y - top.y <= view_.ch / 2.0;
    };
    std::size_t i = 0;
    while (i < cards.size()) {
        std::size_t end = i + 1;
        if (cairo_ && still(cards[i])) {
            while (end < cards.size() && cards[end].pile == cards[i].pile && still(cards[end])) {
                ++end;
            }
        }
        // For the Cairo renderer the still cards of a stacked pile (the stock, a foundation) are
        // one image: a repaint over it paints that image instead of every card under the top
        // one. A fanned column stays its cards, which a repaint meets only where they show, and
        // which spare an image as tall as the column.
        const std::span<const DrawnCard> run = std::span(cards).subspan(i, end - i);
        if (run.size() > 1 && stacked(run)) {
            add(cardNodes_.stillPile(run, imageOf, look, cairoNodes_), run.front());
        } else {
            for (const DrawnCard& c : run)
                add(cardNodes_.node(c, imageOf(c), look, cairoNodes_), c);
        }
        i = end;
    }
    for (const std::vector<GskRenderNode*>& pile : resting) appendGroup(snapshot, pile);
    std::vector<GskRenderNode*> runs;
    for (std::size_t at = 0; at < moving.size(); at += kMovingRun) {
        const std::size_t count = std::min(kMovingRun, moving.size() - at);
        runs.push_back(groupNode(std::span(moving).subspan(at, count)));
    }
    appendGroup(snapshot, runs);
    for (GskRenderNode* run : runs) gsk_render_node_unref(run);
}

std::vector<DrawnCard> TableWidget::shownCards() const {
    std::vector<DrawnCard> cards = view_.drawList();
    for (DrawnCard& card : cards) card = asShown(card, get_scale_factor());
    return cards;
}

void TableWidget::drawDealsLeft(GtkSnapshot* snapshot) {
    const std::optional<DealsLeft> deals = view_.dealsLeft();
    if (!deals) return;
    if (!dealsLeft_ || deals->count != dealsLeftKey_.count || deals->size != dealsLeftKey_.size) {
        const Surface image = paintDealsLeft(deals->count, deals->size, view_.dpr,
                                             fonts_.bold ? &*fonts_.bold : nullptr);
        dealsLeft_ = sharedImage(image.get());
        dealsLeftKey_ = *deals;
    }
    const double side = deals->side();
    appendImage(snapshot, dealsLeft_, cairo_, deals->x - side / 2, deals->y - side / 2, side, side,
                &cairoNodes_);
}

}  // namespace drelko::table
