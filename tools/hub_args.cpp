#include "tools/hub_args.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "hub/json_text.hpp"

namespace drelko::tools {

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
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            fail(io, "cannot read '" + path + "'");
            return std::nullopt;
        }
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        const auto document = hub::readJson(text);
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
