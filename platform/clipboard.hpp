#pragma once

#include <string_view>

namespace drelko::platform {

// The system clipboard.
class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // Puts the text on the clipboard; false when there is no clipboard to put it on.
    virtual bool setText(std::string_view text) = 0;
};

}  // namespace drelko::platform
