#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drelko::hub {

// The challenge sent from a results screen. A screen whose text mentions the daily deal (in any
// letter case) shares the daily challenge; any other shares its heading. `score` is the text of
// the screen's big score, when it shows one.
std::string shareMessage(std::string_view heading, std::string_view text, std::string_view title,
                         const std::optional<std::string>& score = std::nullopt);

// Every byte except letters, digits and - _ . ! ~ * ' ( ) written as %XX, so the text survives as
// one query parameter.
std::string encodeUriComponent(std::string_view text);

// The messaging service's share-by-link address carrying the text.
std::string shareLinkAddress(std::string_view shareBase, std::string_view text);

}  // namespace drelko::hub
