#pragma once

#include <filesystem>

#include "table/widget/table_widget.hpp"

namespace drelko::host {

// Makes the packaged typeface known to Pango as "Fredoka" (weights 600 and 700): fontconfig only
// registers files, so the packaged bytes are copied once to `cacheFolder` and added as the
// application's fonts. Call before the toolkit starts. Returns false when a face could not be
// registered (the interface then falls back to the system's sans-serif).
bool registerPackagedFonts(const std::filesystem::path& cacheFolder);

// The packaged typeface loaded from memory for the card painters.
table::CardFonts packagedCardFonts();

}  // namespace drelko::host
