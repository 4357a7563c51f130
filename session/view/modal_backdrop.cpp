#include "session/view/modal_backdrop.hpp"

#include "ui/drawn_with_cairo.hpp"
#include "ui/graphene_values.hpp"
#include "ui/texture_node.hpp"

#include <gtk/gtk.h>

#include <cmath>

namespace drelko::session::view {

namespace {

// CSS's blur(4px) is a Gaussian of deviation 4; GSK's blur radius is twice the deviation.
constexpr float kBlurRadius = 8;
// The frame is captured at a quarter of the window's size and blurred there: the picture is a
// blur anyway, so stretched back over the window it looks the same, and rendering the layers
// behind costs a sixteenth of the pixels (a full-size capture cost a whole frame's rendering).
constexpr float kCaptureShrink = 4;
constexpr GdkRGBA kDim = {0x08 / 255.0F, 0x0b / 255.0F, 0x13 / 255.0F, 0.72F};

}  // namespace

ModalBackdrop::ModalBackdrop() {
    add_css_class("modal-backdrop");
    set_can_target(false);
}

void ModalBackdrop::clear() {
    frame_.reset();
}

namespace {

// Appends the widget's current frame at its place within `source`.
void appendFrameOf(GtkSnapshot* snapshot, Gtk::Widget& widget, Gtk::Widget& source) {
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(widget.gobj(), source.gobj(), &bounds)) return;
    GdkPaintable* live = gtk_widget_paintable_new(widget.gobj());
    GdkPaintable* still = gdk_paintable_get_current_image(live);
    g_object_unref(live);
    gtk_snapshot_save(snapshot);
    const graphene_point_t origin = ui::pointOf(bounds.origin.x, bounds.origin.y);
    gtk_snapshot_translate(snapshot, &origin);
    gdk_paintable_snapshot(still, snapshot, bounds.size.width, bounds.size.height);
    gtk_snapshot_restore(snapshot);
    g_object_unref(still);
}

}  // namespace

void ModalBackdrop::capture(Gtk::Widget& source, Gtk::Widget& panel) {
    const int width = source.get_width();
    const int height = source.get_height();
    GtkNative* native = gtk_widget_get_native(source.gobj());
    GskRenderer* renderer = native != nullptr ? gtk_native_get_renderer(native) : nullptr;
    if (width <= 0 || height <= 0 || renderer == nullptr) {
        frame_.reset();
        return;
    }
    const float scale = static_cast<float>(source.get_scale_factor()) / kCaptureShrink;
    const graphene_rect_t viewport = ui::rectOf(0, 0, std::ceil(static_cast<float>(width) * scale),
                                                std::ceil(static_cast<float>(height) * scale));
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gtk_snapshot_push_clip(snapshot, &viewport);
    gtk_snapshot_push_blur(snapshot, kBlurRadius * scale);
    gtk_snapshot_scale(snapshot, scale, scale);
    if (panel.is_ancestor(source)) {
        // Children are drawn in order, so those before the panel's are the ones behind it.
        for (Gtk::Widget* child = source.get_first_child(); child != nullptr;
             child = child->get_next_sibling()) {
            if (child == &panel || panel.is_ancestor(*child)) break;
            if (child->get_mapped()) appendFrameOf(snapshot, *child, source);
        }
    } else {
        appendFrameOf(snapshot, source, source);
    }
    gtk_snapshot_pop(snapshot);
    gtk_snapshot_pop(snapshot);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (node == nullptr) {
        frame_.reset();
        return;
    }
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
    gsk_render_node_unref(node);
    if (ui::drawnWithCairo(source.gobj())) ui::keepDownloadedImage(texture);
    frame_ = Glib::wrap(texture);  // takes the one reference
    queue_draw();
}

void ModalBackdrop::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural,
                                  int& minimumBaseline, int& naturalBaseline) const {
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
}

void ModalBackdrop::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const graphene_rect_t whole =
        ui::rectOf(0, 0, static_cast<float>(get_width()), static_cast<float>(get_height()));
    if (frame_) ui::appendTexture(snapshot->gobj(), GTK_WIDGET(gobj()), frame_->gobj(), whole);
    gtk_snapshot_append_color(snapshot->gobj(), &kDim, &whole);
}

}  // namespace drelko::session::view
