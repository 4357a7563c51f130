#pragma once

#include <gio/gio.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drelko::host::update {

struct DownloadLimits {
    // The largest package taken; a longer one is refused before or while it arrives.
    std::uintmax_t maxBytes = std::uintmax_t{200} << 20;
    // How long the connection may stay silent before the download is given up.
    std::chrono::seconds idle{30};
};

// Fetches `url` into `file` (which the caller has created) with a libsoup session of this
// thread's own, blocking the calling thread: it runs beside the game, never on the thread that
// draws it. Redirects are not followed and only a 200 answer is taken. None on success, else why
// not; what arrived of a failed download stays in `file` for the caller to remove.
std::optional<std::string> downloadTo(std::string_view url, const std::filesystem::path& file,
                                      GCancellable* cancellable, const DownloadLimits& limits = {});

}  // namespace drelko::host::update
