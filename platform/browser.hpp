#pragma once

#include <string_view>

namespace drelko::platform {

// The user's default web browser.
class Browser {
  public:
    virtual ~Browser() = default;

    // Shows the address in the browser; false when the address is refused or nothing could
    // show it, so that the caller can show the address another way.
    virtual bool openUrl(std::string_view url) = 0;
};

}  // namespace drelko::platform
