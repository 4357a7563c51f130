#include "tools/hub_args.hpp"

#include <string>

#include "hub/json_text.hpp"
#include "tools/regular_file.hpp"

namespace drelko::tools {

namespace {

// The text of a calendar file, or prints why not and returns none. No more than one byte past
// what the JSON reader takes is read, so an oversized file is named as such.
std::optional<std::string> readCalendarText(const std::string& path, CommandIo io) {
    auto text = readRegularFile(path, hub::kMaxJsonBytes + 1);
    if (!text) {
        fail(io, "cannot read '" + path + "'");
        return std::nullopt;
    }
    if (text->size() > hub::kMaxJsonBytes) {
        fail(io,
             "'" + path + "' is larger than " + std::to_string(hub::kMaxJsonBytes >> 20) + " MiB");
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::vector<hub::HubSlot> gameSlots() {
    return {{"table", "Tables", "table"}, {"back", "Card backs", "card back"}};
}

std::optional<HubArgs> readHubArgs(std::span<const std::string_view> args, CommandIo io) {
    HubArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--calendar") {
            if (args[i].starts_with("--")) {
                fail(io, "unknown option '" + std::string(args[i]) + "'");
                return std::nullopt;
            }
            out.positional.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            fail(io, "--calendar needs a FILE");
            return std::nullopt;
        }
        const std::string path(args[++i]);
        const auto text = readCalendarText(path, io);
        if (!text) return std::nullopt;
        const auto document = hub::readJson(*text);
        if (!document) {
            fail(io, "'" + path + "' is not JSON");
            return std::nullopt;
        }
        out.calendar = hub::parseSeasonFile(*document);
        if (!out.calendar) {
            fail(io, "'" + path + "' is not a valid season calendar");
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace drelko::tools
