#include "host/store/store_folder.hpp"

#include <glib.h>

#include <string>

namespace drelko::host {

namespace {

// GLib hands out UTF-8 on every platform; the path must be built from it as such.
std::filesystem::path fromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

std::filesystem::path storeFolderFrom(std::optional<std::string_view> overrideDir,
                                      std::string_view userDataDir) {
    if (overrideDir && !overrideDir->empty()) return fromUtf8(*overrideDir);
    return fromUtf8(userDataDir) / "drelko";
}

std::filesystem::path storeFolder() {
    const char* overrideDir = g_getenv("DRELKO_DATA_DIR");
    return storeFolderFrom(
        overrideDir ? std::optional<std::string_view>(overrideDir) : std::nullopt,
        g_get_user_data_dir());
}

}  // namespace drelko::host
