// drelko: the desktop program. Reads the options, registers the packaged typeface, makes sure it
// is the only copy on its data folder, opens the window and runs the game until it closes.
#include <glib.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtkmm.h>

#include "host/app/fonts.hpp"
#include "host/app/game_window.hpp"
#include "host/app/memory_policy.hpp"
#include "host/app/options.hpp"
#include "host/app/renderer_choice.hpp"
#include "host/app/resources.hpp"
#include "host/app/single_instance.hpp"
#include "host/app/x_display_hold.hpp"
#include "host/app/x_window_watch.hpp"
#include "host/store/sqlite_store.hpp"
#include "host/store/store_folder.hpp"
#include "host/update/handover.hpp"

#ifndef DRELKO_APP_ID
#define DRELKO_APP_ID "com.kavoru.drelko"
#endif

namespace {

// Under --debug, how long after the start each step of the start-up ended.
void logStep(bool debug, std::int64_t startUs, const char* step) {
    if (!debug) return;
    std::fprintf(stderr, "drelko: %s after %.1f ms\n", step,
                 static_cast<double>(g_get_monotonic_time() - startUs) / 1000.0);
}

// How long a refused X connection is tried again: an X server resetting itself comes back within
// milliseconds, one that is not there never does.
constexpr std::chrono::milliseconds kDisplayPatience{2000};

// Why no display could be opened, in a few words.
std::string whyNoDisplay() {
    const char* x = g_getenv("DISPLAY");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    if ((x == nullptr || *x == '\0') && (wayland == nullptr || *wayland == '\0')) {
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    const char* backend = g_getenv("GDK_BACKEND");
    std::string why = "cannot open the display";
    if (x != nullptr && *x != '\0') why += std::string(" \"") + x + "\" (X11)";
    if (wayland != nullptr && *wayland != '\0')
        why += std::string(" \"") + wayland + "\" (Wayland)";
    if (backend != nullptr) why += std::string(", GDK_BACKEND=") + backend;
    return why;
}

void loadStyles() {
    auto display = Gdk::Display::get_default();
    for (const char* sheet : {"css/window.css", "css/game.css", "css/screens.css", "css/hub.css"}) {
        auto provider = Gtk::CssProvider::create();
        provider->load_from_resource(drelko::host::resourcePath(sheet));
        Gtk::StyleContext::add_provider_for_display(display, provider,
                                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    Gtk::IconTheme::get_for_display(display)->add_resource_path(
        drelko::host::resourcePath("icons"));
    Gtk::Window::set_default_icon_name("drelko");
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::int64_t startUs = g_get_monotonic_time();
    drelko::host::returnLargeBlocksToSystem();
    const std::vector<std::string> args(argv, argv + argc);
    const drelko::host::ParsedOptions parsed = drelko::host::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "drelko: %s\n%s", parsed.error.c_str(),
                     drelko::host::usageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(drelko::host::usageText().c_str(), stdout);
        return 0;
    }

    drelko::host::letWritesPastFileSizeLimitFail();

#ifdef _WIN32
    // Pango's own Windows font backend never sees the typeface registered with fontconfig below.
    g_setenv("PANGOCAIRO_BACKEND", "fontconfig", FALSE);
#endif
    // Pango must know the typeface before the toolkit starts; private copies made when the cache
    // could not serve stay until the toolkit has stopped.
    const drelko::host::RegisteredFonts fonts = drelko::host::registerPackagedFonts(
        std::filesystem::path(g_get_user_cache_dir()) / "drelko" / "fonts");

    const bool debug = parsed.options.debug;
    logStep(debug, startUs, "typeface registered");
    // Our own X connection stays open until the toolkit has its own, so that the server cannot
    // reset in between (see XDisplayHold).
    drelko::host::XDisplayHold x;
    if (drelko::host::toolkitUsesX11()) {
        x = drelko::host::XDisplayHold(nullptr, kDisplayPatience);
        if (!x.connected()) {
            std::fprintf(stderr, "drelko could not start: %s\n", whyNoDisplay().c_str());
            return 1;
        }
        if (debug && x.refusals() > 0) {
            std::fprintf(stderr, "drelko: the X server refused %d connections first\n",
                         x.refusals());
        }
    }
    std::string openGl = drelko::host::chooseRendererBeforeStart(x.display());
    logStep(debug, startUs, "renderer chosen");
    if (!gtk_init_check()) {
        std::fprintf(stderr, "drelko could not start: %s\n", whyNoDisplay().c_str());
        return 1;
    }
    x.release();
    logStep(debug, startUs, "display opened");
    if (openGl.empty()) openGl = drelko::host::chooseRendererAfterStart();
    if (debug) {
        const char* chosen = g_getenv("GSK_RENDERER");
        std::fprintf(stderr, "drelko: OpenGL \"%s\", drawing with %s\n", openGl.c_str(),
                     chosen ? chosen : "the toolkit's default renderer");
    }

    // One copy per data folder: a second launch hands over to the running copy, which raises
    // its window, and leaves.
    const std::filesystem::path dataFolder = drelko::host::dataFolderOf(parsed.options);
    auto app = Gtk::Application::create(
        drelko::host::applicationIdFor(
            DRELKO_APP_ID, dataFolder,
            drelko::host::storeFolderFrom(std::nullopt, g_get_user_data_dir())),
        Gio::Application::Flags::DEFAULT_FLAGS);
    try {
        app->register_application();
    } catch (const Glib::Error& error) {
        std::fprintf(stderr, "drelko could not start: %s\n", error.what());
        return 1;
    }
    // The toolkit sees only the arguments that are not ours.
    std::vector<char*> rest;
    for (const std::string& arg : parsed.options.rest)
        rest.push_back(const_cast<char*>(arg.c_str()));
    if (app->is_remote()) return app->run(static_cast<int>(rest.size()), rest.data());

    // Without a session bus every copy believes it is the only one; the folder's lock decides.
    const drelko::host::DataFolderLock lock(dataFolder);
    if (lock.state() == drelko::host::DataFolderLock::State::kHeldByOther) {
        std::fprintf(stderr, "drelko: another copy of the game is running on %s\n",
                     dataFolder.string().c_str());
        return 1;
    }

    std::unique_ptr<drelko::host::GameWindow> window;
    std::unique_ptr<drelko::host::XWindowWatch> windowWatch;
    app->signal_activate().connect([&] {
        if (window) {
            window->present();
            return;
        }
        loadStyles();
        logStep(debug, startUs, "styles loaded");
        window = std::make_unique<drelko::host::GameWindow>(parsed.options, startUs);
        logStep(debug, startUs, "window built");
        app->add_window(*window);
        window->present();
        logStep(debug, startUs, "window shown");
        windowWatch = std::make_unique<drelko::host::XWindowWatch>(*window, [&] {
            if (debug) std::fputs("drelko: the window was destroyed from outside\n", stderr);
            window->close();
        });
    });

    const int status = app->run(static_cast<int>(rest.size()), rest.data());
    windowWatch.reset();
    if (window) window->finishRequests();
    const auto handover = window ? window->updateHandover() : std::nullopt;
    window.reset();
    // An update installed during the run starts now, in this process's place.
    if (handover) {
        if (const auto why = drelko::host::update::handOver(*handover, args)) {
            std::fprintf(stderr, "drelko: update error: %s\n", why->c_str());
            return 1;
        }
    }
    return status;
}
