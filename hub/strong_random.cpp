#include "hub/strong_random.hpp"

#ifdef _WIN32
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on
#else
#include <sodium.h>
#endif

#include <limits>

namespace drelko::hub {

#ifdef _WIN32

// The system's preferred generator, the one Windows seeds and reseeds itself.
bool strongRandomBytes(std::span<std::uint8_t> out) {
    if (out.empty()) return true;
    if (out.size() > std::numeric_limits<ULONG>::max()) return false;
    const NTSTATUS status = BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()),
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return status >= 0;
}

#else

bool strongRandomBytes(std::span<std::uint8_t> out) {
    // sodium_init only fails where no strong source exists; randombytes_buf then aborts rather
    // than hand out predictable bytes.
    if (sodium_init() < 0) return false;
    if (!out.empty()) randombytes_buf(out.data(), out.size());
    return true;
}

#endif

}  // namespace drelko::hub
