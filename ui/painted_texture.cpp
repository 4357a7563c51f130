#include "ui/painted_texture.hpp"

#include "ui/graphene_values.hpp"

#include <utility>

#include "table/art/paint_handles.hpp"
#include "table/widget/texture.hpp"

namespace drelko::ui {

Glib::RefPtr<Gdk::Texture> paintTexture(int width, int height, int scale,
                                        const std::function<void(cairo_t*)>& painter) {
    table::Surface surface = table::newImage(width * scale, height * scale);
    {
        table::Context context = table::newContext(surface.get());
        cairo_scale(context.get(), scale, scale);
        painter(context.get());
    }
    return table::sharedTexture(surface.get());
}

TextureArea::TextureArea(Glib::RefPtr<Gdk::Texture> texture, int width, int height)
    : texture_(std::move(texture)), width_(width), height_(height) {
    set_can_target(false);
}

void TextureArea::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                int& minimumBaseline, int& naturalBaseline) const {
    minimum = natural = orientation == Gtk::Orientation::HORIZONTAL ? width_ : height_;
    minimumBaseline = naturalBaseline = -1;
}

void TextureArea::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!texture_) return;
    const float x = static_cast<float>(get_width() - width_) / 2.0F;
    const float y = static_cast<float>(get_height() - height_) / 2.0F;
    const graphene_rect_t bounds =
        rectOf(x, y, static_cast<float>(width_), static_cast<float>(height_));
    snapshot->append_texture(texture_, &bounds);
}

}  // namespace drelko::ui
