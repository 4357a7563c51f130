#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace drelko::host::update {

// minisign's formats, verified with libsodium's Ed25519 and BLAKE2b:
//
// - a public-key file is an "untrusted comment:" line and the Base64 of "Ed" || key id (8 bytes)
//   || Ed25519 public key (32 bytes);
// - a signature file is an "untrusted comment:" line, the Base64 of the algorithm (2 bytes) ||
//   key id (8 bytes) || Ed25519 signature (64 bytes), a "trusted comment: <text>" line and the
//   Base64 of the global signature (64 bytes) over the signature || the trusted comment's text.
//   The algorithm "ED" signs the BLAKE2b-512 hash of the file (what minisign makes by default);
//   the legacy "Ed" signs the file's bytes themselves.

inline constexpr std::size_t kKeyIdBytes = 8;
using KeyId = std::array<std::uint8_t, kKeyIdBytes>;

struct MinisignPublicKey {
    KeyId keyId{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    bool prehashed = true;  // "ED"; false for the legacy "Ed"
    KeyId keyId{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment;  // the text after "trusted comment: "
    std::array<std::uint8_t, 64> globalSignature{};
};

// Why a text could not be read or a file was refused, in one line.
struct Refusal {
    std::string reason;
};

// The public key in any of the forms it travels in: a public-key file's text, the Base64 of such
// a file's text (the build setting and the manifest use this), or the key line alone.
std::variant<MinisignPublicKey, Refusal> readPublicKey(std::string_view text);

// The signature in a signature file's text, or in the Base64 of that text (as the manifest
// carries it).
std::variant<MinisignSignature, Refusal> readSignature(std::string_view text);

// The key id as minisign prints it: 16 upper-case hex digits, last byte first.
std::string keyIdText(const KeyId& id);

// The largest file a legacy signature is checked on: its bytes are signed whole, so they are
// held in memory whole. The prehashed form streams any size.
inline constexpr std::uintmax_t kMaxLegacyBytes = std::uintmax_t{200} << 20;

// Checks `file` against the signature and key as minisign does: the key ids must match, the
// signature must verify over the file (or its hash), and the global signature over the
// signature and the trusted comment. None when the file is genuine, else why not.
std::optional<Refusal> verifyFile(const std::filesystem::path& file,
                                  const MinisignSignature& signature, const MinisignPublicKey& key);

}  // namespace drelko::host::update
