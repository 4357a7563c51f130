/*
 * Declares the functions that the command table points to, all with the CommandFn signature so
 * that one array can hold them. The args they receive start after the command name, because main
 * strips it before the call, so args[0] is the first real argument.
 */
#pragma once

#include "tools/command.hpp"

namespace drelko::tools {

int runDeal(std::span<const std::string_view> args, CommandIo io);
int runPlay(std::span<const std::string_view> args, CommandIo io);
int runSolve(std::span<const std::string_view> args, CommandIo io);
int runWinnable(std::span<const std::string_view> args, CommandIo io);
int runDaily(std::span<const std::string_view> args, CommandIo io);
int runStore(std::span<const std::string_view> args, CommandIo io);
int runSeason(std::span<const std::string_view> args, CommandIo io);
int runCatalogue(std::span<const std::string_view> args, CommandIo io);
int runTrack(std::span<const std::string_view> args, CommandIo io);
int runLayout(std::span<const std::string_view> args, CommandIo io);
int runSound(std::span<const std::string_view> args, CommandIo io);
int runUpdate(std::span<const std::string_view> args, CommandIo io);

}  // namespace drelko::tools
