#pragma once

#include <string_view>

namespace drelko::host {

// Whether the address may be handed to the browser: only http, https, mailto and tel addresses
// (scheme case-insensitive), never file:, javascript: or a program's own scheme.
bool isOpenableUrl(std::string_view url);

// Opens the address in the user's default browser; false when it is refused or nothing could
// open it.
bool openUrl(std::string_view url);

}  // namespace drelko::host
