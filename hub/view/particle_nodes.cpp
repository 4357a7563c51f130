#include "hub/view/particle_nodes.hpp"

#include <graphene.h>

#include <memory>

namespace drelko::hub::view {

ui::RenderNode particleNode(const ParticleDraw& draw, const SpriteBox& box,
                            cairo_surface_t* sprite) {
    const graphene_rect_t bounds{{static_cast<float>(box.x), static_cast<float>(box.y)},
                                 {static_cast<float>(box.side), static_cast<float>(box.side)}};
    ui::RenderNode node(gsk_cairo_node_new(&bounds));
    if (sprite == nullptr) return node;
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(
        gsk_cairo_node_get_draw_context(node.get()), &cairo_destroy);
    cairo_translate(cr.get(), draw.x, draw.y);
    if (draw.angle != 0) cairo_rotate(cr.get(), draw.angle);
    const double scale = 2 * draw.r / kSpriteSide;
    cairo_scale(cr.get(), scale, scale);
    cairo_set_source_surface(cr.get(), sprite, -kSpriteSide / 2.0, -kSpriteSide / 2.0);
    cairo_paint_with_alpha(cr.get(), draw.opacity);
    return node;
}

}  // namespace drelko::hub::view
