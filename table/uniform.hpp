#pragma once

#include <functional>

namespace drelko::table {

// A source of uniform draws in [0, 1). The table's decorations take one so tests can script it.
using Uniform = std::function<double()>;

}  // namespace drelko::table
