#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_text.hpp"

namespace drelko::session {

// Readers for the fields of stored records. Each writes `out` only when the stored value has
// the field's type (and range), so a field that is missing or damaged keeps its default.

inline bool readInt(const nlohmann::ordered_json& value, std::int64_t min, std::int64_t max,
                    std::int64_t& out) {
    const auto v = engine::readInteger(value, min, max);
    if (!v) return false;
    out = *v;
    return true;
}

inline bool readInt(const nlohmann::ordered_json& value, int min, int max, int& out) {
    std::int64_t v = 0;
    if (!readInt(value, std::int64_t{min}, std::int64_t{max}, v)) return false;
    out = static_cast<int>(v);
    return true;
}

// Reads a counter: a whole number within [min, max] as it is, one above max (however large) as
// max, so that a count past the range keeps its largest value instead of going back to the
// default. Anything else leaves `out` alone.
template <typename Int>
bool readCount(const nlohmann::ordered_json& value, Int min, Int max, Int& out) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (max >= 0 && v > static_cast<std::uint64_t>(max)) {
            out = max;
            return true;
        }
    } else if (value.is_number_integer() && value.get<std::int64_t>() > std::int64_t{max}) {
        out = max;
        return true;
    }
    std::int64_t v = 0;
    if (!readInt(value, std::int64_t{min}, std::int64_t{max}, v)) return false;
    out = static_cast<Int>(v);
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
