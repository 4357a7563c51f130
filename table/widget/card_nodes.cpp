#include "table/widget/card_nodes.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "table/round_rect.hpp"
#include "table/widget/node_shapes.hpp"
#include "ui/baked_node.hpp"

namespace drelko::table {

namespace {

// One shadow of a card cw x ch with its corner at `corner`, offset by (dx, dy). A card that covers
// its own outline hides whatever a shadow puts beneath it, so an outset shadow (drawn only outside
// the outline) shows exactly what a filled shape would; a turning or shaken card leaves part of its
// place uncovered, and gets the whole shape.
GskRenderNode* shadowNode(graphene_point_t corner, double cw, double ch, double dx, double dy,
                          double alpha, bool coversOutline) {
    const double radius = cardRadius(cw);
    const GdkRGBA colour = rgbaOf(Rgb{}, alpha);
    if (coversOutline) {
        const GskRoundedRect outline = roundedOf(corner.x, corner.y, cw, ch, radius);
        return gsk_outset_shadow_node_new(&outline, &colour, static_cast<float>(dx),
                                          static_cast<float>(dy), 0, 0);
    }
    const GskRoundedRect shape = roundedOf(corner.x + dx, corner.y + dy, cw, ch, radius);
    GskRenderNode* fill = gsk_color_node_new(&colour, &shape.bounds);
    GskRenderNode* clipped = gsk_rounded_clip_node_new(fill, &shape);
    gsk_render_node_unref(fill);
    return clipped;
}

// A card's shadows, in drawing order, as new references in `out`; returns how many. A lifted
// card casts a wider one and a nearer one.
std::size_t shadowNodes(GskRenderNode** out, Lift lift, graphene_point_t corner, double cw,
                        double ch, bool coversOutline) {
    if (lift == Lift::Resting) {
        out[0] = shadowNode(corner, cw, ch, 0.5, 1.5, 0.16, coversOutline);
        return 1;
    }
    out[0] = shadowNode(corner, cw, ch, 6, 10, 0.18, coversOutline);
    out[1] = shadowNode(corner, cw, ch, 3, 5, 0.22, coversOutline);
    return 2;
}

// The pulsing outline of a hinted card: a 3 px stroke centred 1 px outside the card.
GskRenderNode* hintNode(graphene_point_t corner, double cw, double ch, Rgb accent, double pulse) {
    GskRenderNode* border = outlineNode(
        RoundRect{corner.x - 1.0, corner.y - 1.0, cw + 2, ch + 2, cardRadius(cw)}, 3, accent);
    GskRenderNode* faded = gsk_opacity_node_new(border, static_cast<float>(pulse));
    gsk_render_node_unref(border);
    return faded;
}

}  // namespace

std::size_t CardNodes::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>{}(key.image);
    for (const float value :
         {key.fx, key.fy, key.dx, key.dy, key.w, key.h, key.cw, key.ch, key.pulse, key.x, key.y}) {
        hash = hash * 1099511628211u ^ std::bit_cast<std::uint32_t>(value);
    }
    const std::uint32_t rest = static_cast<std::uint32_t>(key.lift) | (key.hinted ? 4u : 0u) |
                               (key.placed ? 8u : 0u) | (std::uint32_t{key.accent.r} << 8) |
                               (std::uint32_t{key.accent.g} << 16) |
                               (std::uint32_t{key.accent.b} << 24);
    return hash * 1099511628211u ^ rest;
}

GskRenderNode* CardNodes::find(const Key& key) {
    if (const auto found = current_.find(key); found != current_.end()) {
        return found->second.node.get();
    }
    if (auto found = previous_.find(key); found != previous_.end()) {
        GskRenderNode* node = found->second.node.get();
        current_.insert(previous_.extract(found));
        return node;
    }
    return nullptr;
}

GskRenderNode* CardNodes::keep(const Key& key, cairo_surface_t* image, GskRenderNode* made) {
    Entry entry{Surface(cairo_surface_reference(image)), ui::RenderNode(made)};
    current_.insert_or_assign(key, std::move(entry));
    return made;
}

GskRenderNode* CardNodes::node(const DrawnCard& card, const DrawnImage& image, const CardLook& look,
                               CairoNodes& images) {
    const double wholeX = std::floor(card.baseX);
    const double wholeY = std::floor(card.baseY);
    Key key{image.image.get(),
            static_cast<float>(card.baseX - wholeX),
            static_cast<float>(card.baseY - wholeY),
            static_cast<float>(card.x - card.baseX),
            static_cast<float>(card.y - card.baseY),
            static_cast<float>(card.w),
            static_cast<float>(card.h),
            static_cast<float>(look.cw),
            static_cast<float>(look.ch),
            card.lift,
            card.hinted,
            card.hinted ? static_cast<float>(look.pulse) : 0.0f,
            card.hinted ? look.accent : Rgb{},
            false,
            0,
            0};
    GskRenderNode* drawn = find(key);
    if (drawn == nullptr)
        drawn = keep(key, image.image.get(), picture(key, card, image, look, images));

    key.placed = true;
    key.x = static_cast<float>(wholeX);
    key.y = static_cast<float>(wholeY);
    if (GskRenderNode* placed = find(key)) return placed;
    return keep(key, image.image.get(), translatedNode(drawn, key.x, key.y));
}

GskRenderNode* CardNodes::picture(const Key& key, const DrawnCard& card, const DrawnImage& image,
                                  const CardLook& look, CairoNodes& images) {
    std::array<GskRenderNode*, 4> parts{};
    std::size_t count = 0;
    const graphene_point_t corner = GRAPHENE_POINT_INIT(key.fx, key.fy);
    const bool coversOutline = key.dx == 0 && card.w == look.cw;
    if (look.cairo) {
        parts[count++] = gsk_render_node_ref(bakedShadows(card.lift, corner, coversOutline, look));
    } else {
        count += shadowNodes(parts.data(), card.lift, corner, look.cw, look.ch, coversOutline);
    }
    if (image && card.w > 0 && card.h > 0) {
        const graphene_rect_t bounds = rectOf(card.x - std::floor(card.baseX),
                                              card.y - std::floor(card.baseY), card.w, card.h);
        if (!look.cairo && image.texture) {
            parts[count++] = gsk_texture_node_new(image.texture->gobj(), &bounds);
        } else {
            // A turning card is squeezed for a few frames only: a bilinear squeeze is
            // indistinguishable at that speed, where the default filter's convolution grows with
            // the squeeze and costs most of such a frame.
            const cairo_filter_t filter =
                card.w == look.cw ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;
            parts[count++] =
                gsk_render_node_ref(images.node(image.image.get(), bounds, bounds, filter));
        }
    }
    if (card.hinted) parts[count++] = hintNode(corner, look.cw, look.ch, look.accent, look.pulse);

    GskRenderNode* drawn = gsk_container_node_new(parts.data(), static_cast<guint>(count));
    for (std::size_t i = 0; i < count; ++i) gsk_render_node_unref(parts[i]);
    return drawn;
}

GskRenderNode* CardNodes::bakedShadows(Lift lift, graphene_point_t corner, bool coversOutline,
                                       const CardLook& look) {
    const ShadowKey key{lift,
                        coversOutline,
                        corner.x,
                        corner.y,
                        static_cast<float>(look.cw),
                        static_cast<float>(look.ch),
                        look.scale};
    if (const auto found = shadows_.find(key); found != shadows_.end()) return found->second.get();
    // A card's places fall on a handful of pixel fractions; a new card size brings new ones.
    constexpr std::size_t kKeptShadows = 64;
    if (shadows_.size() >= kKeptShadows) shadows_.clear();
    std::array<GskRenderNode*, 2> parts{};
    const std::size_t count =
        shadowNodes(parts.data(), lift, corner, look.cw, look.ch, coversOutline);
    GskRenderNode* shapes = groupNode(std::span(parts).first(count));
    for (std::size_t i = 0; i < count; ++i) gsk_render_node_unref(parts[i]);
    ui::RenderNode baked(ui::bakedNode(shapes, look.scale));
    gsk_render_node_unref(shapes);
    GskRenderNode* node = baked.get();
    shadows_.emplace(key, std::move(baked));
    return node;
}

GskRenderNode* CardNodes::stillPile(
    std::span<const DrawnCard> cards,
    const std::function<const DrawnImage&(const DrawnCard&)>& imageOf, const CardLook& look,
    CairoNodes& images) {
    PileKey key;
    key.reserve(cards.size());
    for (const DrawnCard& card : cards) key.push_back(node(card, imageOf(card), look, images));
    if (const auto found = pilesNow_.find(key); found != pilesNow_.end()) {
        return found->second.get();
    }
    if (auto found = pilesBefore_.find(key); found != pilesBefore_.end()) {
        GskRenderNode* kept = found->second.get();
        pilesNow_.insert(pilesBefore_.extract(found));
        return kept;
    }
    // The placed nodes stay alive in the card cache as long as the key names them: a key
    // naming a dropped node could only match by accident if its address were reused, and the
    // card cache keeps every node of this frame.
    //
    // Drawn once into an image, so that a frame repainting part of the pile paints one image
    // there instead of every card and shadow of it (the stock's are 24 on top of each other).
    // The image is drawn about the first card's whole-pixel corner and moved there, so that the
    // toolkit pairs a pile's node only with the same pile's, as it does the cards'.
    const auto originX = static_cast<float>(std::floor(cards.front().baseX));
    const auto originY = static_cast<float>(std::floor(cards.front().baseY));
    GskRenderNode* group = groupNode(key);
    GskRenderNode* atOrigin = translatedNode(group, -originX, -originY);
    gsk_render_node_unref(group);
    GskRenderNode* image = ui::bakedNode(atOrigin, look.scale);
    gsk_render_node_unref(atOrigin);
    GskRenderNode* placed = translatedNode(image, originX, originY);
    gsk_render_node_unref(image);
    pilesNow_.emplace(std::move(key), ui::RenderNode(placed));
    return placed;
}

void CardNodes::endFrame() {
    previous_ = std::move(current_);
    current_.clear();
    pilesBefore_ = std::move(pilesNow_);
    pilesNow_.clear();
}

}  // namespace drelko::table
