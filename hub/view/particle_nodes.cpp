/*
 * Prepares particle images and wraps each in a render node. sizedSprite does the costly filtered
 * shrinking, and particleNode then only places, turns and fades the result. Both must be given the
 * same radius, because particleNode centres the image by draw.r and does not scale it.
 */
#include "hub/view/particle_nodes.hpp"

#include <graphene.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace drelko::hub::view {

table::Surface sizedSprite(cairo_surface_t* sprite, double r, int scale) {
    // Rounds up to whole device pixels: a radius of 4.3 at scale 2 gives 17.2, so 18. The floor of
    // 1 keeps the image from being empty at radius 0.
    const int side = std::max(1, static_cast<int>(std::ceil(2 * r * scale)));
    table::Surface sized = table::newImage(side, side);
    if (sprite == nullptr) return sized;
    {
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(sized.get()),
                                                                    &cairo_destroy);
        const double shrink = static_cast<double>(side) / kSpriteSide;
        cairo_scale(cr.get(), shrink, shrink);
        cairo_set_source_surface(cr.get(), sprite, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
        cairo_paint(cr.get());
    }
    // Set after painting, since a context made on a scaled surface would apply the scale to the
    // drawing as well. At scale 2, 18 pixels now count as 9 logical units.
    cairo_surface_set_device_scale(sized.get(), scale, scale);
    return sized;
}

ui::RenderNode particleNode(const ParticleDraw& draw, const SpriteBox& box,
                            cairo_surface_t* sized) {
    const graphene_rect_t bounds{{static_cast<float>(box.x), static_cast<float>(box.y)},
                                 {static_cast<float>(box.side), static_cast<float>(box.side)}};
    ui::RenderNode node(gsk_cairo_node_new(&bounds));
    // Without an image the node keeps its bounds but draws nothing.
    if (sized == nullptr) return node;
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(
        gsk_cairo_node_get_draw_context(node.get()), &cairo_destroy);
    // Moving the origin to the particle's centre before rotating makes it turn about itself; the
    // image is then offset by -r both ways to sit centred there.
    cairo_translate(cr.get(), draw.x, draw.y);
    if (draw.angle != 0) cairo_rotate(cr.get(), draw.angle);
    // Already at its size: turning it needs no more than the bilinear filter.
    cairo_set_source_surface(cr.get(), sized, -draw.r, -draw.r);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr.get(), draw.opacity);
    return node;
}

}  // namespace drelko::hub::view
