#include "hub/view/particle_nodes.hpp"

#include <graphene.h>

#include <numbers>

namespace drelko::hub::view {

void appendParticles(GtkSnapshot* snapshot, const std::vector<ParticleDraw>& draws,
                     const std::vector<Glib::RefPtr<Gdk::Texture>>& textures) {
    constexpr double kDegrees = 180 / std::numbers::pi;
    for (const ParticleDraw& d : draws) {
        if (d.sprite < 0 || static_cast<std::size_t>(d.sprite) >= textures.size()) continue;
        const Glib::RefPtr<Gdk::Texture>& texture = textures[static_cast<std::size_t>(d.sprite)];
        if (!texture) continue;
        const auto r = static_cast<float>(d.r);
        const graphene_point_t centre{static_cast<float>(d.x), static_cast<float>(d.y)};
        const graphene_rect_t bounds{{-r, -r}, {2 * r, 2 * r}};
        gtk_snapshot_save(snapshot);
        gtk_snapshot_translate(snapshot, &centre);
        if (d.angle != 0) gtk_snapshot_rotate(snapshot, static_cast<float>(d.angle * kDegrees));
        const bool faded = d.opacity < 1;
        if (faded) gtk_snapshot_push_opacity(snapshot, d.opacity);
        gtk_snapshot_append_texture(snapshot, texture->gobj(), &bounds);
        if (faded) gtk_snapshot_pop(snapshot);
        gtk_snapshot_restore(snapshot);
    }
}

}  // namespace drelko::hub::view
