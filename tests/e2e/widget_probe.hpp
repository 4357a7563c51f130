#pragma once

// What the window tests of widget layers share: walking a widget tree, reading its texts and
// accessible names, running the main loop, saving the window as a picture, and a fixture that
// starts the toolkit once per suite with the game's fonts.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <gtkmm.h>
#include <gtkmm/init.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/app/fonts.hpp"

namespace drelko::e2e {

inline void forEachWidget(Gtk::Widget& root, const std::function<void(Gtk::Widget&)>& visit) {
    visit(root);
    for (Gtk::Widget* child = root.get_first_child(); child != nullptr;
         child = child->get_next_sibling()) {
        forEachWidget(*child, visit);
    }
}

inline std::vector<std::string> labelTexts(Gtk::Widget& root) {
    std::vector<std::string> texts;
    forEachWidget(root, [&](Gtk::Widget& w) {
        if (auto* label = dynamic_cast<Gtk::Label*>(&w)) texts.push_back(label->get_text());
    });
    return texts;
}

inline bool hasText(Gtk::Widget& root, const std::string& text) {
    const std::vector<std::string> texts = labelTexts(root);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

inline Gtk::Widget* byName(Gtk::Widget& root, const std::string& name) {
    Gtk::Widget* found = nullptr;
    forEachWidget(root, [&](Gtk::Widget& w) {
        if (found == nullptr && w.get_name().raw() == name) found = &w;
    });
    return found;
}

inline GtkAccessible* accessible(Gtk::Widget& widget) {
    return reinterpret_cast<GtkAccessible*>(widget.gobj());
}

// "" when the widget's accessible name is `expected`, else what GTK says differs.
inline std::string accessibleNameMismatch(Gtk::Widget& widget, const std::string& expected) {
    char* error = gtk_test_accessible_check_property(
        accessible(widget), GTK_ACCESSIBLE_PROPERTY_LABEL, expected.c_str());
    std::string message = error != nullptr ? error : "";
    g_free(error);
    return message;
}

// Runs the main loop for `ms`; never longer, even while something animates without end.
inline void runMainLoopFor(int ms) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        while (Clock::now() < until && g_main_context_iteration(nullptr, false)) {
        }
        g_usleep(1000);
    }
}

// The window as it is drawn now, rendered by its own renderer and saved as a PNG.
inline void saveWindowPng(Gtk::Window& window, const std::filesystem::path& file) {
    GdkPaintable* live = gtk_widget_paintable_new(reinterpret_cast<GtkWidget*>(window.gobj()));
    GdkPaintable* still = gdk_paintable_get_current_image(live);
    g_object_unref(live);
    const int width = window.get_width();
    const int height = window.get_height();
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(still, snapshot, width, height);
    g_object_unref(still);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    ASSERT_NE(node, nullptr);
    const graphene_rect_t viewport{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    GskRenderer* renderer = gtk_native_get_renderer(reinterpret_cast<GtkNative*>(window.gobj()));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
    gsk_render_node_unref(node);
    EXPECT_TRUE(gdk_texture_save_to_png(texture, file.c_str()));
    g_object_unref(texture);
}

// Starts the toolkit once per suite with the packaged fonts; each test is skipped without a
// display. A suite loads its stylesheets in its own SetUpTestSuite after calling this one's.
class DisplayTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fonts_ = std::make_unique<host::RegisteredFonts>(host::registerPackagedFonts(
            std::filesystem::path(g_get_user_cache_dir()) / "drelko" / "fonts"));
        displayed_ = std::getenv("DISPLAY") != nullptr && gtk_init_check();
        if (displayed_) Gtk::init_gtkmm_internals();
    }
    static void TearDownTestSuite() { fonts_.reset(); }

    void SetUp() override {
        if (!displayed_) GTEST_SKIP() << "needs a display (run through CTest)";
    }

    static inline bool displayed_ = false;
    static inline std::unique_ptr<host::RegisteredFonts> fonts_;
};

}  // namespace drelko::e2e
