#pragma once

#include <glib-object.h>

#include <memory>

namespace drelko::host {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// One owned reference to a GObject, dropped with the holder.
template <typename T>
using GObjectRef = std::unique_ptr<T, GObjectUnref>;

}  // namespace drelko::host
