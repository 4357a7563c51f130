#include "hub/number_text.hpp"

namespace drelko::hub {

std::string groupedNumber(std::int64_t n) {
    const bool negative = n < 0;
    // Unsigned, so the most negative number has a magnitude too.
    std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace drelko::hub
