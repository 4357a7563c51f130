#pragma once

#include <cstdint>
#include <span>

namespace drelko::hub {

// Fills `out` from the system's cryptographically strong random source; false, with `out`
// unspecified, where there is none.
bool strongRandomBytes(std::span<std::uint8_t> out);

}  // namespace drelko::hub
