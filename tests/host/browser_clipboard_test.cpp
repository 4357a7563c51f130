// The browser and clipboard seams' real implementations, as far as they go without a display.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "host/net/display_clipboard.hpp"
#include "host/net/system_browser.hpp"
#include "tests/host/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace drelko::host {
namespace {

using drelko::testing::runInChild;
using drelko::testing::TempFolder;

TEST(SystemBrowser, RefusesWhatIsNotAWebMailOrPhoneAddress) {
    SystemBrowser browser;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "steam://run/1",
                            "https://a b", "", "drelko.example"}) {
        EXPECT_FALSE(browser.openUrl(url)) << url;
    }
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desktop's default browser, stood in for by a script registered as the https handler in
// a private set of desktop folders: what arrives is exactly what a browser would get.
TEST(SystemBrowser, HandsTheWholeAddressToTheDesktopsBrowser) {
    const TempFolder folder;
    const auto data = folder / "data";
    const auto config = folder / "config";
    const auto opened = folder / "opened";
    std::filesystem::create_directories(data / "applications");
    std::filesystem::create_directories(config);
    const auto script = folder / "stand-in-browser";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".part'\nmv '"
            << opened.string() << ".part' '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    {
        std::ofstream out(data / "applications" / "stand-in-browser.desktop");
        out << "[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=" << script.string()
            << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    }
    {
        std::ofstream out(config / "mimeapps.list");
        out << "[Default Applications]\n"
               "x-scheme-handler/https=stand-in-browser.desktop\n"
               "x-scheme-handler/http=stand-in-browser.desktop\n";
    }
    // A share link as the results screen builds it: encoded text, several parameters.
    const std::string url =
        "https://share.example/msg/url?text=I%20won%20in%20drelko.%20Can%20you%20beat%20me%3F%20"
        "https%3A%2F%2Fportal.kavoru.com%2Fdrelko%2F&x=%E2%99%A0";
    // A child of its own: the desktop folders are read once per process.
    const int status = runInChild([&] {
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_DATA_DIRS", (folder / "none").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (folder / "none").c_str(), 1);
        SystemBrowser browser;
        return browser.openUrl(url) ? 0 : 1;
    });
    ASSERT_EQ(status, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(std::filesystem::exists(opened));
    EXPECT_EQ(readAll(opened), url);
}

TEST(DisplayClipboard, WithoutADisplayThereIsNoClipboard) {
    ASSERT_EQ(gdk_display_get_default(), nullptr) << "this test needs a process without display";
    DisplayClipboard clipboard;
    EXPECT_FALSE(clipboard.setText("KAV-ABCDE-FGHJK-MNPQR-STVWX"));
}

}  // namespace
}  // namespace drelko::host
