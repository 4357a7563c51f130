#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace drelko::session {

// Readers for the fields of stored records. Each writes `out` only when the stored value has
// the field's type (and range), so a field that is missing or damaged keeps its default.

inline bool readInt(const nlohmann::ordered_json& value, std::int64_t min, std::int64_t max,
                    std::int64_t& out) {
    std::int64_t v = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        v = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<std::int64_t>();
    } else {
        return false;
    }
    if (v < min || v > max) return false;
    out = v;
    return true;
}

inline bool readInt(const nlohmann::ordered_json& value, int min, int max, int& out) {
    std::int64_t v = 0;
    if (!readInt(value, std::int64_t{min}, std::int64_t{max}, v)) return false;
    out = static_cast<int>(v);
    return true;
}

inline bool readBool(const nlohmann::ordered_json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

inline bool readText(const nlohmann::ordered_json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

// Copies the fields of `extra` that `record` does not have yet, in their order.
inline void appendUnknown(nlohmann::ordered_json& record, const nlohmann::ordered_json& extra) {
    if (!extra.is_object()) return;
    for (const auto& [name, value] : extra.items()) {
        if (!record.contains(name)) record[name] = value;
    }
}

}  // namespace drelko::session
