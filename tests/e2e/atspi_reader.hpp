#pragma once

// Reading the program's accessible tree through the accessibility bus, the way a screen reader
// reads it.
#include <atspi/atspi.h>

#include <memory>
#include <string>
#include <vector>

namespace drelko::e2e {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

inline std::string taken(gchar* text) {
    std::string out = text != nullptr ? text : "";
    g_free(text);
    return out;
}

// One object's name and description, as a screen reader would speak them.
struct Heard {
    std::string name;
    std::string description;
};

inline void collect(AtspiAccessible* node, int depth, std::vector<Heard>& out) {
    if (depth > 40) return;
    out.push_back({taken(atspi_accessible_get_name(node, nullptr)),
                   taken(atspi_accessible_get_description(node, nullptr))});
    const gint children = atspi_accessible_get_child_count(node, nullptr);
    for (gint i = 0; i < children; ++i) {
        Accessible child(atspi_accessible_get_child_at_index(node, i, nullptr));
        if (child) collect(child.get(), depth + 1, out);
    }
}

// Everything the program named "drelko" says on the accessibility bus now, read afresh.
inline std::vector<Heard> hearDrelko() {
    std::vector<Heard> out;
    Accessible desktop(atspi_get_desktop(0));
    const gint apps = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (gint i = 0; i < apps; ++i) {
        Accessible app(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        if (!app || taken(atspi_accessible_get_name(app.get(), nullptr)) != "drelko") continue;
        // The bus's cached answers could be stale: every read goes to the program.
        atspi_accessible_set_cache_mask(app.get(), ATSPI_CACHE_NONE);
        atspi_accessible_clear_cache(app.get());
        collect(app.get(), 0, out);
    }
    return out;
}

}  // namespace drelko::e2e
