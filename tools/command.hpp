#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace drelko::tools {

// Exit statuses of drelko-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNo = 1;     // the answer is "no" (a key absent, say)
inline constexpr int kExitUsage = 2;  // bad arguments or a failure, with a one-line message

struct CommandIo {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using CommandFn = int (*)(std::span<const std::string_view> args, CommandIo io);

struct Command {
    std::string_view name;
    std::string_view usage;
    CommandFn run;
};

// Every command of the tool, in the order the help text lists them.
std::span<const Command> commandTable();

// Prints "drelko-cli: <message>" on standard error and returns kExitUsage.
int fail(CommandIo io, std::string_view message);

}  // namespace drelko::tools
