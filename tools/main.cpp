/*
 * Runs one command per process: it matches the first argument exactly against the names in
 * commandTable, passes the rest on and returns the command's status as the exit status.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/command.hpp"
#include "tools/process_setup.hpp"

namespace {

using drelko::tools::commandTable;

void printHelp(std::ostream& out) {
    out << "drelko-cli: drelko's engine and data tools; every answer is one JSON object a line.\n"
           "usage:\n";
    for (const auto& c : commandTable()) out << "  drelko-cli " << c.usage << '\n';
    out << "mode keys: klondike1 klondike3 spider1 spider2 spider4 freecell\n";
}

}  // namespace

int main(int argc, char** argv) {
    drelko::tools::useBinaryStandardStreams();
    // args holds views into these strings, so words must stay alive and unchanged until the
    // command returns.
    const std::vector<std::string> words = drelko::tools::utf8Arguments(argc, argv);
    std::vector<std::string_view> args;
    for (std::size_t i = 1; i < words.size(); ++i) args.emplace_back(words[i]);
    drelko::tools::CommandIo io{std::cin, std::cout, std::cerr};
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        printHelp(std::cout);
        // Asking for help succeeds, while giving no arguments prints the same text but counts as a
        // usage error.
        return args.empty() ? drelko::tools::kExitUsage : drelko::tools::kExitOk;
    }
    for (const auto& c : commandTable()) {
        if (c.name == args[0]) {
            return c.run(std::span<const std::string_view>(args).subspan(1), io);
        }
    }
    return drelko::tools::fail(io, "unknown command '" + std::string(args[0]) + "' (try help)");
}
