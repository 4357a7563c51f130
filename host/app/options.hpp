#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/seed.hpp"

namespace drelko::host {

// The command line as the player or a test gave it.
struct Options {
    std::optional<std::string> mode;     // --mode KEY: start that game at once
    std::optional<engine::Seed> seed;    // --seed N: with --mode, that deal
    std::optional<std::string> dataDir;  // --data-dir DIR: where the store lives
    std::optional<std::string> portal;   // --portal URL: the game portal (over DRELKO_PORTAL)
    bool debug = false;                  // --debug: the developer switch (timings on stderr)
    bool help = false;                   // --help
    // Arguments left for the toolkit (its own options such as --display), program name first.
    std::vector<std::string> rest;
};

// Reads the options; an unknown option of ours, a missing value, a bad seed or a seed without a
// mode is an error message.
struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was fine
};
ParsedOptions parseOptions(const std::vector<std::string>& args);

// The folder that holds the player's store: --data-dir, else DRELKO_DATA_DIR, else the user's
// data folder + "/drelko".
std::filesystem::path dataFolderOf(const Options& options);

// What --help prints.
std::string usageText();

}  // namespace drelko::host
