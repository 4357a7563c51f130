#pragma once

#include <gtk/gtk.h>

#include <vector>

#include <gdkmm/texture.h>

#include "hub/art/effects.hpp"

namespace drelko::hub::view {

// Appends one texture node per particle draw: its sprite's texture over (-r, -r, 2r, 2r),
// translated to the particle's centre, turned by its angle and at its opacity. Draws whose
// sprite has no texture are left out.
void appendParticles(GtkSnapshot* snapshot, const std::vector<ParticleDraw>& draws,
                     const std::vector<Glib::RefPtr<Gdk::Texture>>& textures);

}  // namespace drelko::hub::view
