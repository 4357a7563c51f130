#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/game.hpp"
#include "platform/clock.hpp"
#include "platform/key_value_store.hpp"

namespace drelko::session {

inline constexpr std::string_view kRunKey = "drelko.run.v1";

// The unfinished game as stored.
struct SavedRun {
    std::string key;  // mode key ("klondike1" for a daily deal)
    bool usedUndo = false;
    bool counted = false;         // already counted as played
    nlohmann::ordered_json snap;  // the game's snapshot
};

// A stored run that may be continued, with its game rebuilt from the snapshot.
struct ValidRun {
    SavedRun run;
    engine::Game game;
};

// Writes the run of a game that is not won and has at least one move; writes nothing for any
// other game. Returns whether a record was written.
bool storeRun(platform::KeyValueStore& store, std::string_view key, bool usedUndo, bool counted,
              const engine::Game& game);

// The stored run when it may be continued: it parses, its key is a mode key of the catalogue,
// its snapshot restores (version 1, a possible table) as a game of that mode, and a daily deal's
// date is today's. A record that fails is left in the store, ignored.
std::optional<ValidRun> readRun(platform::KeyValueStore& store, platform::Clock& clock);

// Removes the stored run; the caller empties the Continue label.
bool clearRun(platform::KeyValueStore& store);

// The Continue label: "Daily deal · 12 moves", or the mode's name and sub ("Spider 2 suits ·
// 1 moves"); empty without a valid run.
std::string savedLabel(const std::optional<ValidRun>& run);
std::string savedLabel(platform::KeyValueStore& store, platform::Clock& clock);

}  // namespace drelko::session
