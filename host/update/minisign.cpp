/*
 * Reads minisign keys and signatures into fixed-size arrays and checks a file against them. The
 * readers settle the lengths before they copy, so verifyFile can hand the arrays to libsodium
 * without looking at sizes again. Readers return either the value or a Refusal, while verifyFile
 * returns a Refusal or nothing, and nothing means success. It compares the key ids, then checks
 * the file's signature, then the global one, and stops at the first failure.
 */
#include "host/update/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace drelko::host::update {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
// The space at the end is part of the prefix, because the signed text starts right after it.
constexpr std::string_view kTrusted = "trusted comment: ";

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileRef = std::unique_ptr<std::FILE, FileClose>;

// sodium_init gives 0 the first time and 1 when it has already run; only a negative result is a
// failure.
bool sodiumReady() {
    // Safe to call from any thread and any number of times.
    return sodium_init() >= 0;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The bytes a Base64 text (standard alphabet, padded) stands for; none when it is not Base64.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    text = trimmed(text);
    // Four characters hold up to three bytes, and the extra three cover a remainder. A key line of
    // 56 characters gets 45 bytes of room and fills 42.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first foreign character and still reports
    // success, so the end must be compared as well. No characters are set to be ignored, so a line
    // break inside the text is refused.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

// A final line break adds no empty line, but an empty line in the middle counts, which matters
// because the readers pick lines by position. The views point into the caller's text.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// A signature file or key file may come as its text or as the Base64 of its text.
std::optional<std::string> decodedFileText(std::string_view text) {
    const auto bytes = fromBase64(text);
    if (!bytes) return std::nullopt;
    std::string decoded(bytes->begin(), bytes->end());
    // A bare key line is valid Base64 too, so only the prefix tells an encoded file from it. The
    // same test makes the readers' call to themselves end after one step.
    if (!decoded.starts_with(kUntrusted)) return std::nullopt;
    return decoded;
}

// Copies N bytes starting at position at without a bounds check, so the caller must have checked
// the length first.
template <std::size_t N>
void copyInto(std::array<std::uint8_t, N>& to, const std::vector<std::uint8_t>& from,
              std::size_t at) {
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(at), N, to.begin());
}

std::variant<MinisignPublicKey, Refusal> keyFromLine(std::string_view line) {
    const auto bytes = fromBase64(line);
    // Two bytes of algorithm, eight of key id and 32 of key make 42.
    if (!bytes || bytes->size() != 2 + kKeyIdBytes + 32) {
        return Refusal{"not a minisign public key"};
    }
    if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd') {
        return Refusal{"the public key is not an Ed25519 key"};
    }
    MinisignPublicKey key;
    copyInto(key.keyId, *bytes, 2);
    copyInto(key.key, *bytes, 2 + kKeyIdBytes);
    return key;
}

// The bytes of `file` whole, when there are at most `limit`.
std::optional<std::vector<std::uint8_t>> wholeFile(std::FILE* file, std::uintmax_t limit) {
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 64 * 1024> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
        // Tested before the insert, so the bytes held never exceed the limit.
        if (bytes.size() + got > limit) return std::nullopt;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (std::ferror(file)) return std::nullopt;
    return bytes;
}

std::optional<std::array<std::uint8_t, crypto_generichash_BYTES_MAX>> blake2b512(std::FILE* file) {
    crypto_generichash_state state;
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    if (crypto_generichash_init(&state, nullptr, 0, hash.size()) != 0) return std::nullopt;
    std::array<std::uint8_t, 64 * 1024> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
        crypto_generichash_update(&state, chunk.data(), got);
    }
    // fread returns 0 both at the end and on an error; without this test a broken read would give
    // the hash of only part of the file.
    if (std::ferror(file)) return std::nullopt;
    crypto_generichash_final(&state, hash.data(), hash.size());
    return hash;
}

}  // namespace

std::variant<MinisignPublicKey, Refusal> readPublicKey(std::string_view text) {
    text = trimmed(text);
    if (!text.starts_with(kUntrusted)) {
        // decoded lives through the inner call, and the key that comes back holds copies of its
        // bytes.
        if (const auto decoded = decodedFileText(text)) return readPublicKey(*decoded);
        return keyFromLine(text);
    }
    const auto all = lines(text);
    if (all.size() < 2) return Refusal{"the public-key file has no key line"};
    return keyFromLine(all[1]);
}

std::variant<MinisignSignature, Refusal> readSignature(std::string_view text) {
    text = trimmed(text);
    if (!text.starts_with(kUntrusted)) {
        if (const auto decoded = decodedFileText(text)) return readSignature(*decoded);
        return Refusal{"not a minisign signature"};
    }
    const auto all = lines(text);
    if (all.size() < 4 || !all[2].starts_with(kTrusted)) {
        return Refusal{"the signature has no trusted comment"};
    }
    const auto bytes = fromBase64(all[1]);
    if (!bytes || bytes->size() != 2 + kKeyIdBytes + 64) {
        return Refusal{"the signature line is not a minisign signature"};
    }
    MinisignSignature signature;
    const std::string_view algorithm(reinterpret_cast<const char*>(bytes->data()), 2);
    if (algorithm == "ED") {
        signature.prehashed = true;
    } else if (algorithm == "Ed") {
        signature.prehashed = false;
    } else {
        return Refusal{"unsupported signature algorithm"};
    }
    copyInto(signature.keyId, *bytes, 2);
    copyInto(signature.signature, *bytes, 2 + kKeyIdBytes);
    // Kept exactly as written, since the global signature covers this text: one trimmed space
    // would make verifyFile refuse it.
    signature.trustedComment = std::string(all[2].substr(kTrusted.size()));
    const auto global = fromBase64(all[3]);
    if (!global || global->size() != 64) return Refusal{"the global signature is malformed"};
    copyInto(signature.globalSignature, *global, 0);
    return signature;
}

std::string keyIdText(const KeyId& id) {
    std::string text;
    char digits[3];
    // An id whose bytes run 01 02 03 04 05 06 07 08 prints as "0807060504030201".
    for (auto byte = id.rbegin(); byte != id.rend(); ++byte) {
        std::snprintf(digits, sizeof digits, "%02X", *byte);
        text += digits;
    }
    return text;
}

std::optional<Refusal> verifyFile(const std::filesystem::path& file,
                                  const MinisignSignature& signature,
                                  const MinisignPublicKey& key) {
    if (!sodiumReady()) return Refusal{"the cryptography library could not start"};
    // The id is only a label that picks out a wrong key early; the signature checks below are what
    // prove the file.
    if (signature.keyId != key.keyId) {
        return Refusal{"the signature was made with another key (key id " +
                       keyIdText(signature.keyId) + ", expected " + keyIdText(key.keyId) + ")"};
    }
    const FileRef input(std::fopen(file.c_str(), "rb"));
    if (!input) return Refusal{"cannot read " + file.string()};
    bool genuine = false;
    if (signature.prehashed) {
        const auto hash = blake2b512(input.get());
        if (!hash) return Refusal{"cannot read " + file.string()};
        genuine = crypto_sign_verify_detached(signature.signature.data(), hash->data(),
                                              hash->size(), key.key.data()) == 0;
    } else {
        const auto bytes = wholeFile(input.get(), kMaxLegacyBytes);
        if (!bytes) return Refusal{"cannot read " + file.string() + " whole"};
        genuine = crypto_sign_verify_detached(signature.signature.data(), bytes->data(),
                                              bytes->size(), key.key.data()) == 0;
    }
    if (!genuine) return Refusal{"signature verification failed: the file is not the one signed"};
    // The trusted comment is bound to this signature: neither can be swapped on its own.
    std::vector<std::uint8_t> signedComment(signature.signature.begin(), signature.signature.end());
    // The order must be the signer's: 64 signature bytes, then the comment. A comment of 10
    // characters makes 74 signed bytes.
    signedComment.insert(signedComment.end(), signature.trustedComment.begin(),
                         signature.trustedComment.end());
    if (crypto_sign_verify_detached(signature.globalSignature.data(), signedComment.data(),
                                    signedComment.size(), key.key.data()) != 0) {
        return Refusal{"signature verification failed: the trusted comment was altered"};
    }
    return std::nullopt;
}

}  // namespace drelko::host::update
