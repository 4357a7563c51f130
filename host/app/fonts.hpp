#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "table/widget/table_widget.hpp"

namespace drelko::host {

// The typeface's files as fontconfig took them. When the cache could not hold a face, a
// private copy in a fresh folder served instead; that folder goes when this object ends, so
// keep it until the toolkit has stopped.
class RegisteredFonts {
  public:
    static constexpr std::size_t kFaces = 2;

    RegisteredFonts() = default;
    RegisteredFonts(std::vector<std::filesystem::path> files, std::filesystem::path privateFolder)
        : files_(std::move(files)), privateFolder_(std::move(privateFolder)) {}
    ~RegisteredFonts();
    RegisteredFonts(RegisteredFonts&& other) noexcept;
    RegisteredFonts& operator=(RegisteredFonts&& other) noexcept;
    RegisteredFonts(const RegisteredFonts&) = delete;
    RegisteredFonts& operator=(const RegisteredFonts&) = delete;

    // Whether every packaged face is known to Pango.
    bool complete() const { return files_.size() == kFaces; }
    const std::vector<std::filesystem::path>& files() const { return files_; }

  private:
    void removePrivateCopies();

    std::vector<std::filesystem::path> files_;
    std::filesystem::path privateFolder_;  // empty while the cache served every face
};

// Makes the packaged typeface known to Pango as "Fredoka" (weights 600 and 700): fontconfig only
// registers files, so the packaged bytes are copied once to `cacheFolder` and added as the
// application's fonts. What sits in the cache is only trusted when it is a regular file with
// the packaged bytes; anything else is replaced, and where it cannot be, a private copy is made
// in a new folder under `spareParent` (the system's temporary folder when empty). Call before
// the toolkit starts. A face that could not be registered leaves the interface with the
// system's sans-serif; the card painters load their faces from memory either way.
RegisteredFonts registerPackagedFonts(const std::filesystem::path& cacheFolder,
                                      const std::filesystem::path& spareParent = {});

// The packaged typeface loaded from memory for the card painters.
table::CardFonts packagedCardFonts();

}  // namespace drelko::host
