#pragma once

#include <cairo.h>

#include <gdkmm/texture.h>

namespace drelko::table {

// A texture over the pixels of a Cairo image surface (premultiplied ARGB32 in native byte order,
// which is the memory layout GDK calls its default), sharing its memory: the texture holds a
// reference to the surface, which must not be drawn into afterwards. Painted art (faces, backs,
// the felt, slots) is never drawn into again, so it is kept once, not twice. Null for a null or
// empty surface.
Glib::RefPtr<Gdk::Texture> sharedTexture(cairo_surface_t* surface);

// The same from a copy of the pixels, for a surface that keeps being drawn into (the cascade's
// trail).
Glib::RefPtr<Gdk::Texture> copiedTexture(cairo_surface_t* surface);

}  // namespace drelko::table
