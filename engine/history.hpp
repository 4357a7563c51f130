#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/card.hpp"
#include "engine/json_text.hpp"
#include "engine/modes.hpp"

namespace drelko::engine {

// The state before one action, as kept in the undo history.
struct HistoryEntry {
    Piles piles;
    int moves = 0;
    int score = 0;
    int recycles = 0;
};

// The compact JSON text of a history entry: {"p":[piles],"m":..,"s":..,"r":..} with pile fields
// kind, cards and card fields id, suit, rank, up, exactly as ordered_json writes it.
std::string historyEntryText(const Piles& piles, int moves, int score, int recycles);

nlohmann::ordered_json pilesJson(const Piles& piles);

// Reads a piles list: pile kinds by name and cards whose suit and rank are those their id
// implies in the family. Says nothing about whether the table could arise in play.
std::optional<Piles> readPiles(const nlohmann::ordered_json& piles, Family family, int variant);

// Whether a table is one the family can reach: the right pile kinds in the right order, every
// card of the game exactly once, stock face down, waste, cells and foundations face up,
// foundations built in order, and no face-down card above a face-up one in a column.
bool isPossibleTable(const Piles& piles, Family family);

// Whether every card of the game is on the foundations.
bool isFinishedTable(const Piles& piles, Family family);

// Reads the text of a history entry; the table is read, not judged (see isPossibleTable).
std::optional<HistoryEntry> parseHistoryEntry(std::string_view text, Family family, int variant);

}  // namespace drelko::engine
