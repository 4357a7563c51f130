// The clipboard on a real (virtual) display, read back the way another program reads it: over a
// second connection to the display server.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "host/net/display_clipboard.hpp"
#include "tests/host/main_loop.hpp"

namespace drelko::host {
namespace {

using drelko::testing::runMainLoopUntil;

// The clipboard's text as seen through `display`, or none when it cannot be read.
std::optional<std::string> readText(GdkDisplay* display) {
    struct Read {
        bool done = false;
        std::optional<std::string> text;
    } read;
    gdk_clipboard_read_text_async(
        gdk_display_get_clipboard(display), nullptr,
        [](GObject* clipboard, GAsyncResult* result, gpointer data) {
            auto& r = *static_cast<Read*>(data);
            char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(clipboard), result, nullptr);
            if (text != nullptr) r.text = text;
            g_free(text);
            r.done = true;
        },
        &read);
    EXPECT_TRUE(runMainLoopUntil([&] { return read.done; }));
    return read.text;
}

TEST(DisplayClipboard, OtherProgramsReadWhatWasPut) {
    ASSERT_TRUE(gtk_init_check());
    GdkDisplay* ours = gdk_display_get_default();
    ASSERT_NE(ours, nullptr);
    GdkDisplay* other = gdk_display_open(gdk_display_get_name(ours));
    ASSERT_NE(other, nullptr);

    DisplayClipboard clipboard;
    const std::string texts[] = {
        "KAV-ABCDE-FGHJK-MNPQR-STVWX",
        "I finished today's drelko daily challenge. Can you beat me? "
        "https://portal.kavoru.com/drelko/ ♠♥",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(clipboard.setText(text));
        EXPECT_TRUE(gdk_content_formats_contain_mime_type(
            gdk_clipboard_get_formats(gdk_display_get_clipboard(ours)),
            "text/plain;charset=utf-8"));
        EXPECT_EQ(readText(other), text);
    }
    gdk_display_close(other);
}

}  // namespace
}  // namespace drelko::host
