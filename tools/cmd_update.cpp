/*
 * Verifies signed files, reports what an update manifest offers, and installs the offer. runUpdate
 * picks the subcommand; check and install share one function, which starts from
 * updateSettingsFromEnvironment, lets the options override those settings, obtains the manifest,
 * and then either prints the answer or installs the offered package. Bad arguments end through
 * fail with kExitUsage, while a refused signature, a failed check or a failed installation is
 * printed on standard output with kExitNo.
 */
#include <glib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "host/net/network_policy.hpp"
#include "host/net/soup_http_client.hpp"
#include "host/store/store_folder.hpp"
#include "host/update/minisign.hpp"
#include "host/update/package_install.hpp"
#include "host/update/update_manifest.hpp"
#include "host/update/update_settings.hpp"
#include "tools/commands.hpp"

namespace drelko::tools {

namespace {

namespace update = host::update;

constexpr std::string_view kUsage =
    "usage: update verify FILE SIGFILE PUBKEY | update check MANIFEST_URL_OR_FILE [--version V] "
    "[--platform P] | update install MANIFEST_URL --program PATH [--version V] [--pubkey KEY]";

// The most a manifest, key or signature file may hold when read from disk.
constexpr std::size_t kMaxTextBytes = 1 << 20;

// Returns none both for a file that cannot be opened and for one over kMaxTextBytes. The buffer
// has one byte more than the limit, so an oversized file shows itself: 1,048,576 bytes are
// accepted, while a longer file fills all 1,048,577 and is refused.
std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    text.resize(kMaxTextBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > kMaxTextBytes) return std::nullopt;
    text.resize(got);
    return text;
}

bool isAddress(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

// The manifest as an HTTP answer: fetched from an address (on this thread's main loop), or read
// from a file as if a portal had served it.
platform::HttpAnswer fetchManifest(const std::string& source) {
    if (!isAddress(source)) {
        const auto text = readText(source);
        // An unreadable file becomes an answer with status 0 and an error text, so readManifest
        // gets it in the same form as a fetched manifest.
        if (!text) return {0, {}, "cannot read " + source};
        return {200, *text, {}};
    }
    host::SoupHttpClient http;
    std::optional<platform::HttpAnswer> answer;
    // The callback writes into the local answer, so http, request and this frame must last until
    // it has run. The loop below ensures that, blocking on GLib's default main context for each
    // next event.
    const platform::HttpRequest request =
        http.get(source, [&](platform::HttpAnswer got) { answer = std::move(got); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return *answer;
}

// "linux-x86_64" or "windows-x86_64-nsis": the operating system, the processor and optionally
// the package form.
std::optional<update::PlatformKey> platformOf(std::string_view text,
                                              const update::PlatformKey& fallback) {
    // For "windows-x86_64-nsis" the first dash is at 7, giving target "windows"; within the rest,
    // the dash at 6 splits "x86_64" from "nsis". Further dashes stay in the package form.
    const auto first = text.find('-');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    update::PlatformKey key;
    key.target = std::string(text.substr(0, first));
    const auto rest = text.substr(first + 1);
    const auto second = rest.find('-');
    key.arch = std::string(rest.substr(0, second));
    // With no second dash, as in "linux-x86_64", the package form is taken from fallback. A
    // trailing dash, as in "linux-x86_64-", gives an empty form instead and is refused below.
    key.bundleType = second == std::string_view::npos ? fallback.bundleType
                                                      : std::string(rest.substr(second + 1));
    if (key.arch.empty() || key.bundleType.empty()) return std::nullopt;
    return key;
}

// Options after the positional arguments: --name VALUE pairs of the names given.
struct Options {
    std::optional<std::string> version, platform, program, pubkey;
};

std::optional<Options> readOptions(std::span<const std::string_view> args) {
    Options options;
    // Arguments are taken two at a time, so a name without a value gives none. The word after a
    // name is its value even if it starts with dashes, and a repeated name keeps the last value.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return std::nullopt;
        const std::string value(args[i + 1]);
        if (args[i] == "--version") {
            options.version = value;
        } else if (args[i] == "--platform") {
            options.platform = value;
        } else if (args[i] == "--program") {
            options.program = value;
        } else if (args[i] == "--pubkey") {
            options.pubkey = value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// The key as given: a public-key file's path, or its text or Base64 itself.
std::string keyText(const std::string& given) {
    // A readable file wins over the literal reading; text that opens no file is passed on as the
    // key itself, so a mistyped path is reported by readPublicKey and not as a missing file.
    if (const auto text = readText(given)) return *text;
    return given;
}

int verify(std::span<const std::string_view> args, CommandIo io) {
    if (args.size() != 3) return fail(io, kUsage);
    const std::string file(args[0]);
    const auto signatureText = readText(std::string(args[1]));
    if (!signatureText) return fail(io, "cannot read " + std::string(args[1]));
    const auto key = update::readPublicKey(keyText(std::string(args[2])));
    if (const auto* refusal = std::get_if<update::Refusal>(&key)) {
        return fail(io, refusal->reason);
    }
    const auto signature = update::readSignature(*signatureText);
    std::optional<update::Refusal> refusal;
    // An unreadable signature counts as a refusal of the file, with kExitNo, whereas an unreadable
    // key has already ended the command as a usage failure.
    if (const auto* unreadable = std::get_if<update::Refusal>(&signature)) {
        refusal = *unreadable;
    } else {
        refusal = update::verifyFile(file, std::get<update::MinisignSignature>(signature),
                                     std::get<update::MinisignPublicKey>(key));
    }
    if (refusal) {
        io.out << "refused: " << refusal->reason << '\n';
        return kExitNo;
    }
    // Here signature is known to hold a MinisignSignature, because the other alternative set
    // refusal and returned above; std::get therefore cannot throw.
    io.out << "verified: " << std::get<update::MinisignSignature>(signature).trustedComment << '\n';
    return kExitOk;
}

int check(std::span<const std::string_view> args, CommandIo io, bool install) {
    if (args.empty()) return fail(io, kUsage);
    const auto options = readOptions(args.subspan(1));
    if (!options) return fail(io, kUsage);
    update::UpdateSettings settings = update::updateSettingsFromEnvironment();
    if (options->version) settings.runningVersion = *options->version;
    if (options->pubkey) settings.publicKey = keyText(*options->pubkey);
    if (options->platform) {
        const auto platform = platformOf(*options->platform, settings.platform);
        if (!platform) return fail(io, "--platform takes OS-ARCH[-TYPE], like linux-x86_64");
        settings.platform = *platform;
    }
    const std::string source(args[0]);
    // Checked before anything is fetched: installing needs --program and a manifest address, since
    // the packages' origin is derived from that address. A manifest read from disk can only be
    // checked.
    if (install && (!isAddress(source) || !options->program)) return fail(io, kUsage);

    const update::CheckAnswer answer =
        update::readManifest(fetchManifest(source), settings.runningVersion, settings.platform);
    const auto* offer = std::get_if<update::UpdateOffer>(&answer);
    if (!install || offer == nullptr) {
        io.out << update::describe(answer) << '\n';
        // Install also ends here when the manifest makes no offer. Only a CheckFailure gives
        // kExitNo; other answers, an offer that is merely being checked among them, give kExitOk.
        return std::holds_alternative<update::CheckFailure>(answer) ? kExitNo : kExitOk;
    }
    // Packages come from where the manifest came from, as the game takes them from its portal.
    const auto origin = host::originOf(source);
    if (!origin) return fail(io, "not an http or https address: " + source);
    const std::string portal =
        origin->scheme + "://" + origin->host + ":" + std::to_string(origin->port);
    const update::InstallPlace place{*options->program, host::storeFolder() / "updates", portal};
    const auto outcome = update::downloadAndInstall(*offer, settings.publicKey, place, nullptr);
    if (const auto* why = std::get_if<std::string>(&outcome)) {
        io.out << "error: " << *why << '\n';
        return kExitNo;
    }
    io.out << "installed " << offer->version << ": "
           << std::get<update::Handover>(outcome).program.string() << '\n';
    return kExitOk;
}

}  // namespace

int runUpdate(std::span<const std::string_view> args, CommandIo io) {
    if (args.empty()) return fail(io, kUsage);
    // The subcommand word is dropped, so args[0] is FILE in verify and the manifest source in
    // check.
    if (args[0] == "verify") return verify(args.subspan(1), io);
    if (args[0] == "check") return check(args.subspan(1), io, false);
    if (args[0] == "install") return check(args.subspan(1), io, true);
    return fail(io, kUsage);
}

}  // namespace drelko::tools
