#pragma once

#include <map>

#include "platform/key_value_store.hpp"

namespace drelko::testing {

// The store seam kept in memory, for tests of code that needs no real file. `failWrites` makes
// every write fail as a full disk would.
class MemoryStore final : public platform::KeyValueStore {
  public:
    std::optional<std::string> get(std::string_view key) override {
        const auto it = data.find(std::string(key));
        if (it == data.end()) return std::nullopt;
        return it->second;
    }
    bool set(std::string_view key, std::string_view value) override {
        if (failWrites) return false;
        data[std::string(key)] = std::string(value);
        return true;
    }
    bool remove(std::string_view key) override {
        if (failWrites) return false;
        data.erase(std::string(key));
        return true;
    }
    std::vector<std::string> keys() override {
        std::vector<std::string> out;
        for (const auto& [k, v] : data) out.push_back(k);
        return out;
    }

    std::map<std::string, std::string> data;
    bool failWrites = false;
};

}  // namespace drelko::testing
