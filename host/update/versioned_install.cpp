/*
 * Installs a release beside the running one and switches to it by replacing a symbolic link.
 * layoutOf derives the root and the running version's folder from the program's real path, and
 * installVersion works on that layout: it unpacks into a temporary folder, renames that to the
 * version's name and finally renames a new link over `current`. Until that last rename `current`
 * still leads to the old version, and folder guards remove what a failed attempt made.
 */
#include "host/update/versioned_install.hpp"

#include <fcntl.h>
#include <glib.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <system_error>

#include "host/update/package_unpack.hpp"
#include "host/update/semantic_version.hpp"

namespace drelko::host::update {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kVersions = "versions";
constexpr std::string_view kCurrent = "current";

// Removes a folder when the object ends, unless kept.
class FolderGuard {
  public:
    explicit FolderGuard(fs::path folder) : folder_(std::move(folder)) {}
    ~FolderGuard() {
        // An empty path means the folder was kept.
        if (folder_.empty()) return;
        std::error_code ec;
        // A destructor must not throw, so a failed removal is ignored.
        fs::remove_all(folder_, ec);
    }
    // A copy would remove the same folder when it ends, even after the other was told to keep it.
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;
    void keep() { folder_.clear(); }

  private:
    fs::path folder_;
};

// A fresh, uniquely named folder inside `parent`.
std::optional<fs::path> freshFolder(const fs::path& parent, std::string_view stem) {
    std::string pattern = (parent / (std::string(stem) + "-XXXXXX")).string();
    // The call replaces the X's in place, so `pattern` holds the real name afterwards.
    if (g_mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

// Flushes a folder's entries, so that a rename in it survives a power cut.
void syncFolder(const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already taken effect by now, so a folder that cannot be opened is not
    // reported as a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    static_cast<void>(folder);  // NTFS journals its renames
#endif
}

bool isExecutableFile(const fs::path& file) {
    std::error_code ec;
    // Looks at the entry itself, so a symbolic link does not pass as the program.
    const auto status = fs::symlink_status(file, ec);
    return !ec && fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
}

std::string notUpdatable(const fs::path& executable) {
    return "this copy of drelko (" + executable.string() +
           ") was not installed as <root>/versions/<version>/drelko with a <root>/current link, "
           "so it cannot update itself; install a release package instead";
}

}  // namespace

std::variant<InstallLayout, std::string> layoutOf(const fs::path& executable) {
    std::error_code ec;
    // Resolves links such as /proc/self/exe or a path through `current`. From
    // /opt/drelko/versions/1.2.0/drelko the steps below get the version folder
    // /opt/drelko/versions/1.2.0 and the root /opt/drelko.
    const fs::path program = fs::canonical(executable, ec);
    if (ec) return notUpdatable(executable);
    const fs::path versionFolder = program.parent_path();
    const fs::path versions = versionFolder.parent_path();
    if (versions.filename() != kVersions) return notUpdatable(program);
    const fs::path root = versions.parent_path();
    const fs::path current = root / kCurrent;
    // It must be a link, not a real folder, because installVersion renames a new link over it.
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return notUpdatable(program);
    const fs::path inUse = fs::canonical(current, ec);
    // Once `current` has moved on to 1.3.0, a program still running from 1.2.0 is refused here.
    if (ec || inUse != versionFolder) return notUpdatable(program);
    return InstallLayout{root, versionFolder};
}

std::variant<fs::path, std::string> installVersion(const InstallLayout& layout,
                                                   const fs::path& package,
                                                   std::string_view version) {
    // A semantic version has no "/" and no empty or dot-only parts: it is safe as a folder name.
    if (!parseVersion(version)) {
        return "the version \"" + std::string(version) + "\" is not a semantic version";
    }
    const fs::path versions = layout.root / kVersions;
    const fs::path destination = versions / std::string(version);
    std::error_code ec;
    // Protects the running version from the remove_all below. A destination that does not exist
    // yet compares as false, and its error is not looked at.
    if (fs::equivalent(destination, layout.runningFolder, ec)) {
        return "version " + std::string(version) + " is the one running";
    }

    // Made inside `versions` so that the later rename stays within one file system.
    const auto staging = freshFolder(versions, ".incoming-" + std::string(version));
    if (!staging) return "cannot make a folder in " + versions.string();
    FolderGuard stagingGuard(*staging);
    if (const auto failure = unpackPackage(package, *staging)) return *failure;
    if (!isExecutableFile(*staging / kProgramFile)) {
        return "the package holds no executable \"" + std::string(kProgramFile) + "\" at its top";
    }

    // A folder of that version left by an earlier attempt that never got switched in goes first.
    fs::remove_all(destination, ec);
    if (ec) return "cannot replace " + destination.string() + ": " + ec.message();
    // The version's folder gets its name only when complete and checked.
    fs::rename(*staging, destination, ec);
    if (ec) return "cannot move the new version into place: " + ec.message();
    // The staging path is gone after the rename, so the duty to clean up passes to the new guard:
    // if the switch fails, the new folder is removed.
    stagingGuard.keep();
    FolderGuard destinationGuard(destination);

    // The switch: a new link made beside `current` and renamed over it in one step.
    const auto linkFolder = freshFolder(layout.root, ".switch");
    if (!linkFolder) return "cannot make a folder in " + layout.root.string();
    // After a successful switch the link has left this folder, and only the empty folder is
    // removed.
    FolderGuard linkGuard(*linkFolder);
    const fs::path link = *linkFolder / kCurrent;
    // The target is relative, for example "versions/1.3.0", and resolves from the root once the
    // link has been renamed into it. The installation therefore does not depend on where its root
    // lies.
    fs::create_directory_symlink(fs::path(kVersions) / std::string(version), link, ec);
    if (ec) return "cannot make the link to the new version: " + ec.message();
    fs::rename(link, layout.root / kCurrent, ec);
    if (ec) return "cannot switch to the new version: " + ec.message();
    syncFolder(layout.root);
    // From here on `current` points at this folder, so it must stay.
    destinationGuard.keep();
    return destination / kProgramFile;
}

}  // namespace drelko::host::update
