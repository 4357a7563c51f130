#include "host/app/fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "host/app/resources.hpp"

namespace drelko::host {

namespace {

constexpr std::string_view kBoldFile = "Fredoka_700Bold.ttf";
constexpr std::string_view kSemiBoldFile = "Fredoka_600SemiBold.ttf";

std::string fontResource(std::string_view file) {
    return "fonts/" + std::string(file);
}

bool sameContent(const std::filesystem::path& file, const std::vector<std::byte>& bytes) {
    const auto existing = table::readFontFile(file);
    return existing && *existing == bytes;
}

// Writes the file through a temporary name, so a second copy of the game starting at the same
// time never registers a half-written font.
bool writeFile(const std::filesystem::path& file, const std::vector<std::byte>& bytes) {
    const std::filesystem::path temporary =
        file.string() + ".tmp-" + std::to_string(static_cast<long long>(::getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace

bool registerPackagedFonts(const std::filesystem::path& cacheFolder) {
    std::error_code error;
    std::filesystem::create_directories(cacheFolder, error);
    bool all = true;
    for (const std::string_view file : std::array{kSemiBoldFile, kBoldFile}) {
        const auto bytes = packagedBytes(fontResource(file));
        if (!bytes) {
            all = false;
            continue;
        }
        const std::filesystem::path path = cacheFolder / file;
        if (!sameContent(path, *bytes) && !writeFile(path, *bytes)) {
            all = false;
            continue;
        }
        const std::string name = path.string();
        if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(name.c_str()))) {
            all = false;
        }
    }
    return all;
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
