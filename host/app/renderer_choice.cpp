#include "host/app/renderer_choice.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace drelko::host {

bool isSoftwareRenderer(std::string_view glRenderer) {
    std::string name(glRenderer);
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "software",
                                                        "swrast", "gdi generic"};
    return std::ranges::any_of(
        kSoftware, [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

std::string chooseRenderer() {
    if (g_getenv("GSK_RENDERER") != nullptr) return "";
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return "";
    GError* error = nullptr;
    GdkGLContext* context = gdk_display_create_gl_context(display, &error);
    if (context == nullptr || !gdk_gl_context_realize(context, &error)) {
        // No OpenGL at all: the toolkit falls back to Cairo by itself.
        if (error != nullptr) g_error_free(error);
        if (context != nullptr) g_object_unref(context);
        return "";
    }
    gdk_gl_context_make_current(context);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name != nullptr ? name : "";
    gdk_gl_context_clear_current();
    g_object_unref(context);
    if (isSoftwareRenderer(renderer)) g_setenv("GSK_RENDERER", "cairo", FALSE);
    return renderer;
}

}  // namespace drelko::host
