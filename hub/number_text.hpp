#pragma once

#include <cstdint>
#include <string>

namespace drelko::hub {

// A whole number grouped in thousands with commas: 1,234,567; -1,000.
std::string groupedNumber(std::int64_t n);

}  // namespace drelko::hub
