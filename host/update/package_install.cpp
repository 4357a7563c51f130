/*
 * Takes an update offer through to something that can be started. Checks made before the download
 * come first: the key, the signature's form, the package's origin and, outside Windows, the layout
 * of the running copy. Only then is the package fetched into a temporary file, verified and either
 * renamed or installed. The first failure returns its text, and the temporary file's destructor
 * removes what was downloaded.
 */
#include "host/update/package_install.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <system_error>

#include "host/net/network_policy.hpp"
#include "host/update/minisign.hpp"
#include "host/update/package_download.hpp"
#include "host/update/versioned_install.hpp"

namespace drelko::host::update {
namespace {

namespace fs = std::filesystem;

#ifdef O_CLOEXEC
// A program the game starts (the new version) inherits none of its files.
constexpr int kCreateFlags = O_RDWR | O_CLOEXEC;
#else
constexpr int kCreateFlags = O_RDWR;
#endif

// A file made under a fresh name, removed when the object ends unless it was kept.
class TemporaryFile {
  public:
    static std::optional<TemporaryFile> in(const fs::path& folder) {
        std::error_code ec;
        // A failure here is not reported on its own: without the folder, making the file fails as
        // well.
        fs::create_directories(folder, ec);
        std::string pattern = (folder / "package-XXXXXX").string();
        // The X's are replaced inside pattern itself, which then holds the real name.
        const int fd = g_mkstemp_full(pattern.data(), kCreateFlags, 0600);
        if (fd < 0) return std::nullopt;
        // Only the name is needed from here on: downloadTo opens the file again by its path.
        g_close(fd, nullptr);
        return TemporaryFile(fs::path(pattern));
    }
    // The source is left with an empty path, so only one object removes the file.
    TemporaryFile(TemporaryFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (path_.empty()) return;
        std::error_code ec;
        fs::remove(path_, ec);
    }

    const fs::path& path() const { return path_; }
    fs::path keep() { return std::exchange(path_, {}); }

  private:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    fs::path path_;
};

}  // namespace

std::variant<Handover, std::string> downloadAndInstall(const UpdateOffer& offer,
                                                       std::string_view publicKey,
                                                       const InstallPlace& place,
                                                       GCancellable* cancellable) {
    const auto key = readPublicKey(publicKey);
    if (const auto* refusal = std::get_if<Refusal>(&key)) {
        return "the update key is unusable: " + refusal->reason;
    }
    const auto signature = readSignature(offer.signature);
    if (const auto* refusal = std::get_if<Refusal>(&signature)) return refusal->reason;
    const auto origin = originOf(offer.url);
    // A missing origin is refused first; otherwise two missing origins would count as equal.
    if (!origin || origin != originOf(place.portalBase)) {
        return "refused: the package address " + offer.url + " is not on the portal";
    }
#ifndef _WIN32
    // Before anything is fetched: a copy that cannot replace itself does not download.
    const auto layout = layoutOf(place.executable);
    if (const auto* why = std::get_if<std::string>(&layout)) return *why;
#endif

    auto package = TemporaryFile::in(place.downloads);
    if (!package) return "cannot make a file in " + place.downloads.string();
    if (const auto failure = downloadTo(offer.url, package->path(), cancellable)) return *failure;
    // This has to come before the rename or install below, so that neither touches a package that
    // failed the check.
    if (const auto refusal = verifyFile(package->path(), std::get<MinisignSignature>(signature),
                                        std::get<MinisignPublicKey>(key))) {
        return refusal->reason;
    }
#ifdef _WIN32
    // The installer runs once the game has let go; it is named for what it is.
    const fs::path installer = place.downloads / ("drelko-" + offer.version + "-setup.exe");
    std::error_code ec;
    // If this fails, the download still has its temporary name and the destructor removes it.
    // After a success nothing is left under that name, and keep() stops the destructor from
    // trying.
    fs::rename(package->path(), installer, ec);
    if (ec) return "cannot keep the installer: " + ec.message();
    package->keep();
    return Handover{installer};
#else
    // keep() is not called on this path, so the temporary file is removed on return whether or not
    // the install worked.
    auto installed =
        installVersion(std::get<InstallLayout>(layout), package->path(), offer.version);
    if (auto* why = std::get_if<std::string>(&installed)) return std::move(*why);
    return Handover{std::get<fs::path>(installed)};
#endif
}

}  // namespace drelko::host::update
