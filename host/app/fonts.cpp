#include "host/app/fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <array>
#include <string>
#include <string_view>
#include <system_error>

#include "host/app/resources.hpp"
#include "host/app/safe_file.hpp"
#include "platform/utf8_path.hpp"

namespace drelko::host {

namespace {

constexpr std::string_view kBoldFile = "Fredoka_700Bold.ttf";
constexpr std::string_view kSemiBoldFile = "Fredoka_600SemiBold.ttf";

std::string fontResource(std::string_view file) {
    return "fonts/" + std::string(file);
}

// Leaves the packaged bytes at `path`: an identical regular file is kept as it is (most starts),
// anything else is replaced.
bool placeCopy(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    // Nothing longer than the packaged face can hold the same bytes, so that is all ever read.
    const auto existing = readRegularFile(path, bytes.size());
    if (existing && *existing == bytes) return true;
    return replaceFile(path, bytes);
}

// A new folder only this user may enter, or empty.
std::filesystem::path makePrivateFolder(const std::filesystem::path& parent) {
    const std::string base =
        parent.empty() ? std::string(g_get_tmp_dir()) : platform::utf8Text(parent);
    std::string pattern = base + "/drelko-fonts-XXXXXX";
    if (g_mkdtemp_full(pattern.data(), 0700) == nullptr) return {};
    return platform::pathFromUtf8(pattern);
}

bool addToFontconfig(const std::filesystem::path& path) {
    const std::string name = platform::utf8Text(path);
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(name.c_str()));
}

}  // namespace

RegisteredFonts::~RegisteredFonts() {
    removePrivateCopies();
}

RegisteredFonts::RegisteredFonts(RegisteredFonts&& other) noexcept
    : files_(std::move(other.files_)), privateFolder_(std::move(other.privateFolder_)) {
    other.files_.clear();
    other.privateFolder_.clear();
}

RegisteredFonts& RegisteredFonts::operator=(RegisteredFonts&& other) noexcept {
    if (this != &other) {
        removePrivateCopies();
        files_ = std::move(other.files_);
        privateFolder_ = std::move(other.privateFolder_);
        other.files_.clear();
        other.privateFolder_.clear();
    }
    return *this;
}

void RegisteredFonts::removePrivateCopies() {
    if (privateFolder_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(privateFolder_, error);
    privateFolder_.clear();
}

RegisteredFonts registerPackagedFonts(const std::filesystem::path& cacheFolder,
                                      const std::filesystem::path& spareParent) {
    std::vector<std::filesystem::path> files;
    std::filesystem::path privateFolder;
    try {
        std::error_code error;
        std::filesystem::create_directories(cacheFolder, error);
        for (const std::string_view face : std::array{kSemiBoldFile, kBoldFile}) {
            const auto bytes = packagedBytes(fontResource(face));
            if (!bytes) continue;
            std::filesystem::path path = cacheFolder / face;
            if (!placeCopy(path, *bytes)) {
                // The cache cannot take it (a folder in the way, no room, no write access): a
                // private copy serves this run, and the cache is tried again at the next start.
                if (privateFolder.empty()) privateFolder = makePrivateFolder(spareParent);
                if (privateFolder.empty()) continue;
                path = privateFolder / face;
                if (!replaceFile(path, *bytes)) continue;
            }
            if (addToFontconfig(path)) files.push_back(std::move(path));
        }
    } catch (const std::exception&) {
        // Out of memory: the faces registered so far stay, the rest fall back.
    }
    return RegisteredFonts(std::move(files), std::move(privateFolder));
}

table::CardFonts packagedCardFonts() {
    table::CardFonts fonts;
    if (const auto bold = packagedBytes(fontResource(kBoldFile))) {
        fonts.bold = table::loadCardFont(*bold);
    }
    if (const auto semi = packagedBytes(fontResource(kSemiBoldFile))) {
        fonts.semiBold = table::loadCardFont(*semi);
    }
    return fonts;
}

}  // namespace drelko::host
