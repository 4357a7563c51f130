#pragma once

#include <string_view>

#include "platform/clipboard.hpp"

namespace drelko::host {

// The clipboard of the default display. The text is offered from this process: it stays on the
// clipboard while the program runs, until something else takes the clipboard.
class DisplayClipboard final : public platform::Clipboard {
  public:
    // False when no display is open (a program without a window).
    bool setText(std::string_view text) override;
};

}  // namespace drelko::host
