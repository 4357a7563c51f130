#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drelko::platform {

// The per-user store of small text records. Implementations swallow their failures: a read that
// fails gives none, a write that fails gives false; nothing is thrown to callers.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<std::string> get(std::string_view key) = 0;
    virtual bool set(std::string_view key, std::string_view value) = 0;
    virtual bool remove(std::string_view key) = 0;
    virtual std::vector<std::string> keys() = 0;
};

}  // namespace drelko::platform
