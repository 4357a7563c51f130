#pragma once

#include <chrono>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "engine/search_budget.hpp"
#include "engine/verdict.hpp"
#include "tests/engine/table_text.hpp"

// Tables and runs shared by the verdict searches' tests.
namespace drelko::engine {

// A budget no test's search comes near.
inline SearchBudget roomy() {
    return SearchBudget::lasting(std::chrono::minutes(5));
}

// Budgets spent each its own way, named: cancelled, 50 positions, 1000 bytes, a deadline passed.
inline std::vector<std::pair<const char*, SearchBudget>> spentBudgets() {
    std::stop_source cancelled;
    cancelled.request_stop();
    SearchBudget stopped = roomy();
    stopped.stop = cancelled.get_token();
    SearchBudget fewPositions = roomy();
    fewPositions.maxPositions = 50;
    SearchBudget fewBytes = roomy();
    fewBytes.maxBytes = 1000;
    SearchBudget past = roomy();
    past.deadline = SearchBudget::Clock::now() - std::chrono::seconds(1);
    return {{"cancelled", stopped},
            {"50 positions", fewPositions},
            {"1000 bytes", fewBytes},
            {"deadline passed", past}};
}

// Every diamond on the table, the Ace under the 2, the other suits home: nothing can move in
// either family's rules (no column is empty, and in FreeCell no cell is free).
inline Game stuckDiamonds(Family family) {
    if (family == Family::Klondike) {
        return tableOf(family, 1,
                       {{2, foundationOf('S', 13)},
                        {3, foundationOf('H', 13)},
                        {4, foundationOf('C', 13)},
                        {6, {cardOf("AD", false), cardOf("2D")}},
                        {7, {cardOf("3D", false), cardOf("4D")}},
                        {8, {cardOf("5D", false), cardOf("6D")}},
                        {9, {cardOf("7D", false), cardOf("8D")}},
                        {10, {cardOf("9D", false), cardOf("10D")}},
                        {11, {cardOf("JD", false), cardOf("QD")}},
                        {12, {cardOf("KD")}}});
    }
    return tableOf(family, 0,
                   {{0, {cardOf("3D")}},
                    {1, {cardOf("4D")}},
                    {2, {cardOf("5D")}},
                    {3, {cardOf("6D")}},
                    {4, foundationOf('S', 13)},
                    {5, foundationOf('H', 13)},
                    {6, foundationOf('C', 13)},
                    {8, cardsOf({"AD", "2D"})},
                    {9, {cardOf("7D")}},
                    {10, {cardOf("8D")}},
                    {11, {cardOf("9D")}},
                    {12, {cardOf("10D")}},
                    {13, {cardOf("JD")}},
                    {14, {cardOf("QD")}},
                    {15, {cardOf("KD")}}});
}

// Runs `search` (game, budget -> a result with a `verdict`) on another thread with a budget that
// would last minutes and hold any number of positions, cancels it `after` it started and gives
// what it answered: a test of it ends in time only when the cancellation is heard.
template <class Search>
Verdict verdictWhenCancelled(const Game& deal, Search search, std::chrono::milliseconds after) {
    std::stop_source source;
    SearchBudget budget = SearchBudget::lasting(std::chrono::minutes(10), source.get_token());
    budget.maxPositions = SIZE_MAX;
    budget.maxBytes = SIZE_MAX;
    Verdict verdict = Verdict::Winnable;
    std::jthread worker([&] { verdict = search(deal, budget).verdict; });
    std::this_thread::sleep_for(after);
    source.request_stop();
    worker.join();
    return verdict;
}

}  // namespace drelko::engine
