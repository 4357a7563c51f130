#pragma once

#include <string_view>

#include "platform/browser.hpp"

namespace drelko::host {

// The desktop's default browser, through `openUrl`: web, mail and phone addresses only.
class SystemBrowser final : public platform::Browser {
  public:
    bool openUrl(std::string_view url) override;
};

}  // namespace drelko::host
