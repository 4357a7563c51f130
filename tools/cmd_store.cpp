#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/store/sqlite_store.hpp"
#include "host/store/store_folder.hpp"
#include "tools/commands.hpp"

namespace drelko::tools {

namespace {

constexpr std::string_view kUsage =
    "usage: store get KEY | set KEY VALUE | set KEY - | rm KEY | keys";

// The most `set KEY -` takes from standard input. The game's largest record, a saved run with
// its undo history, is some hundred KiB; without a bound, /dev/zero would be read until memory
// ran out.
constexpr std::size_t kMaxValueBytes = 16u << 20;

// Standard input up to `limit` bytes, or none when there is more.
std::optional<std::string> readAtMost(std::istream& in, std::size_t limit) {
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > limit) return std::nullopt;
    text.resize(got);
    return text;
}

}  // namespace

int runStore(std::span<const std::string_view> args, CommandIo io) {
    if (args.empty()) return fail(io, kUsage);
    const std::string_view op = args[0];
    const std::size_t expected = op == "get" || op == "rm" ? 2
                                 : op == "set"             ? 3
                                 : op == "keys"            ? 1
                                                           : 0;
    if (expected == 0 || args.size() != expected) return fail(io, kUsage);
    host::letWritesPastFileSizeLimitFail();

    // Notes from the store (a damaged file moved aside) go to standard error after the answer;
    // a failure prints only its one-line message.
    std::vector<std::string> notes;
    host::SqliteStore store(host::storeFolder(),
                            {.log = [&](std::string_view line) { notes.emplace_back(line); }});
    const auto finish = [&](int status) {
        if (status == kExitUsage) return fail(io, store.lastError());
        for (const auto& note : notes) io.err << note << '\n';
        return status;
    };

    if (op == "get") {
        const auto value = store.get(args[1]);
        if (value) {
            io.out << *value << '\n';
            return finish(kExitOk);
        }
        return finish(store.lastError().empty() ? kExitNo : kExitUsage);
    }
    if (op == "set") {
        // "-" takes the value from standard input: a saved game with its undo history is larger
        // than one command-line argument may be.
        std::string value(args[2]);
        if (args[2] == "-") {
            auto input = readAtMost(io.in, kMaxValueBytes);
            if (!input) {
                return fail(io, "standard input is larger than " +
                                    std::to_string(kMaxValueBytes >> 20) + " MiB");
            }
            value = std::move(*input);
            if (value.ends_with('\n')) value.pop_back();
        }
        return finish(store.set(args[1], value) ? kExitOk : kExitUsage);
    }
    if (op == "rm") return finish(store.remove(args[1]) ? kExitOk : kExitUsage);
    const auto keys = store.keys();
    if (!store.lastError().empty()) return finish(kExitUsage);
    for (const auto& key : keys) io.out << key << '\n';
    return finish(kExitOk);
}

}  // namespace drelko::tools
