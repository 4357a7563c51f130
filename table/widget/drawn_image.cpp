#include "table/widget/drawn_image.hpp"

namespace drelko::table {

namespace {

Surface reference(cairo_surface_t* surface) {
    return Surface(surface != nullptr ? cairo_surface_reference(surface) : nullptr);
}

}  // namespace

DrawnImage sharedImage(cairo_surface_t* surface) {
    return {reference(surface), sharedTexture(surface)};
}

DrawnImage liveImage(cairo_surface_t* surface, bool withTexture) {
    return {reference(surface), withTexture ? copiedTexture(surface) : nullptr};
}

void appendImage(GtkSnapshot* snapshot, const DrawnImage& drawn, bool cairoRenderer, double x,
                 double y, double w, double h) {
    if (!drawn || w <= 0 || h <= 0) return;
    graphene_rect_t bounds;
    graphene_rect_init(&bounds, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       static_cast<float>(h));
    if (!cairoRenderer && drawn.texture) {
        gtk_snapshot_append_texture(snapshot, drawn.texture->gobj(), &bounds);
        return;
    }
    cairo_t* cr = gtk_snapshot_append_cairo(snapshot, &bounds);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / cairo_image_surface_get_width(drawn.image.get()),
                h / cairo_image_surface_get_height(drawn.image.get()));
    cairo_set_source_surface(cr, drawn.image.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

}  // namespace drelko::table
