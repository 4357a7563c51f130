#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "table/colour.hpp"
#include "table/draw_list.hpp"
#include "table/widget/cairo_nodes.hpp"
#include "table/widget/drawn_image.hpp"
#include "ui/render_node.hpp"

namespace drelko::table {

// What every card of a frame shares.
struct CardLook {
    double cw = 0;
    double ch = 0;
    Rgb accent;          // the hint outline
    double pulse = 1;    // the hint outline's opacity this frame
    bool cairo = false;  // drawn by the toolkit's Cairo renderer
    int scale = 1;       // device pixels per logical pixel
};

// The render nodes of the cards, kept from one frame to the next. A card is its picture
// (shadows, face or back, hint outline) drawn near the origin and moved into place by a
// translation of whole pixels (a fractional one would make the Cairo renderer resample the
// picture, blurring its edges). The toolkit finds what changed between two frames by pairing up
// their nodes, and pairs a translation only with an equal one: a card that moved is repainted where
// it was and where it is, and nothing else. Cards drawn in place would be paired by their order in
// the list instead, and one card changing its place in the drawing order (lifted to the top,
// landing on a pile) would misalign every pair after it, until the toolkit gives up and repaints
// the whole window. A card that neither moved nor changed keeps its very node, which the toolkit
// skips without looking inside.
class CardNodes {
  public:
    // The node for the card; borrowed until the next `endFrame`.
    GskRenderNode* node(const DrawnCard& card, const DrawnImage& image, const CardLook& look,
                        CairoNodes& images);

    // For the Cairo renderer: the cards of one pile that lie still, as one image, so a frame's
    // walk over the table meets one node per pile instead of four per card, and a repaint of
    // part of the pile paints one image there instead of each card and shadow of it.
    GskRenderNode* stillPile(std::span<const DrawnCard> cards,
                             const std::function<const DrawnImage&(const DrawnCard&)>& imageOf,
                             const CardLook& look, CairoNodes& images);

    // Ends a frame: nodes this frame did not ask for are dropped.
    void endFrame();
    std::size_t size() const { return current_.size() + previous_.size(); }

  private:
    // A picture is the card drawn with its corner at (fx, fy), the fraction of a pixel of its
    // place; placed, that picture moved by the whole pixels (x, y).
    struct Key {
        const cairo_surface_t* image;
        float fx, fy;
        float dx, dy, w, h;  // the image rectangle from the card's corner
        float cw, ch;
        Lift lift;
        bool hinted;
        float pulse;  // only while hinted
        Rgb accent;   // only while hinted
        bool placed;  // the translation of a picture, else the picture itself
        float x, y;   // zero for a picture
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Surface image;  // held so that no other image can take the key's address meanwhile
        ui::RenderNode node;
    };
    using Map = std::unordered_map<Key, Entry, KeyHash>;

    GskRenderNode* find(const Key& key);
    GskRenderNode* keep(const Key& key, cairo_surface_t* image, GskRenderNode* made);
    GskRenderNode* picture(const Key& key, const DrawnCard& card, const DrawnImage& image,
                           const CardLook& look, CairoNodes& images);

    // For the Cairo renderer, a card's shadows as one image, drawn once for each lift, card size
    // and fraction of a pixel: a frame then copies them instead of filling their shapes again.
    GskRenderNode* bakedShadows(Lift lift, graphene_point_t corner, bool coversOutline,
                                const CardLook& look);

    Map current_;
    Map previous_;
    struct ShadowKey {
        Lift lift;
        bool coversOutline;
        float fx, fy, cw, ch;
        int scale;
        auto operator<=>(const ShadowKey&) const = default;
    };
    std::map<ShadowKey, ui::RenderNode> shadows_;
    using PileKey = std::vector<GskRenderNode*>;  // the placed nodes of the pile's cards
    std::map<PileKey, ui::RenderNode> pilesNow_;
    std::map<PileKey, ui::RenderNode> pilesBefore_;
};

}  // namespace drelko::table
