#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game.hpp"
#include "engine/solver.hpp"
#include "tests/support/run_cli.hpp"

namespace drelko::engine {
namespace {

using nlohmann::ordered_json;
using testing::runCli;

TEST(Cli, DealPrintsTheSnapshot) {
    const auto r = runCli("deal klondike3 -1");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    const auto expected = Game(Family::Klondike, 3, Seed::fromSigned(-1)).snapshot().dump();
    EXPECT_EQ(r.lines[0], expected);
    EXPECT_NE(r.lines[0].find(R"("seed":-1,)"), std::string::npos);
}

TEST(Cli, BadArgumentsExitTwo) {
    for (const char* args :
         {"deal klondike2 1", "deal klondike1 abc", "deal klondike1 1.5",
          "deal klondike1 18446744073709551616", "deal klondike1", "play spider3 1", "nonsense"}) {
        const auto r = runCli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.lines.empty()) << args;
    }
    EXPECT_EQ(runCli("deal freecell 18446744073709551615").status, 0);
    EXPECT_EQ(runCli("deal freecell -9223372036854775808").status, 0);
}

TEST(Cli, PlayAnswersEveryLine) {
    const std::string actions = R"({"do":"move","from":7,"count":1,"to":2})"
                                "\n"
                                R"({"do":"undo"})"
                                "\n"
                                "not json\n"
                                R"({"do":"jump"})"
                                "\n"
                                R"({"do":"move","from":7})"
                                "\n"
                                R"({"do":"tick","dt":2.5})"
                                "\n"
                                R"({"do":"stock"})"
                                "\n"
                                R"({"do":"tick","dt":0.5})"
                                "\n"
                                R"({"do":"move","from":6,"count":1,"to":6})"
                                "\n"
                                R"({"do":"snapshot"})"
                                "\n";
    const auto r = runCli("play klondike1 1", actions);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 10u);
    const auto line = [&](std::size_t i) { return ordered_json::parse(r.lines[i]); };

    Game g(Family::Klondike, 1, 1);
    g.move({7, 1, 2});
    EXPECT_EQ(
        r.lines[0],
        R"({"ok":true,"events":[{"t":"found","pile":2,"n":1},{"t":"flip","pile":7}],"key":")" +
            g.key() + R"(","score":15,"moves":1,"recycles":0,"won":false,"time":0.0,"final":15})");
    EXPECT_EQ(line(1)["events"], ordered_json::parse(R"([{"t":"undo"}])"));
    EXPECT_EQ(line(1)["moves"], 1);
    EXPECT_TRUE(line(2).contains("error"));
    EXPECT_TRUE(line(3).contains("error"));
    EXPECT_TRUE(line(4).contains("error"));
    EXPECT_EQ(line(5)["time"], 2.5);  // the undone move still counts: the clock runs
    EXPECT_EQ(line(6)["events"], ordered_json::parse(R"([{"t":"draw","n":1}])"));
    EXPECT_EQ(line(7)["time"], 3.0);
    EXPECT_EQ(line(8)["ok"], false);
    EXPECT_EQ(line(8)["events"], ordered_json::array());
    EXPECT_EQ(line(9)["moves"], 2);
    EXPECT_EQ(line(9)["hist"].size(), 1u);
}

TEST(Cli, SolverCommands) {
    const std::pair<const char*, const char*> answers[] = {
        {"solve 4 1", R"({"ok":true,"step":{"from":6,"count":1,"to":8},"expanded":120})"},
        {"solve 1013904224 3",
         R"({"ok":true,"step":{"from":6,"count":1,"to":"found"},"expanded":340})"},
        {"solve 1 1 500", R"({"ok":false,"step":null,"expanded":500})"},
        {"winnable 1 3", R"({"seed":1013904224})"},
        {"winnable 1 1 1", R"({"seed":1})"},
    };
    for (const auto& [args, expected] : answers) {
        const auto r = runCli(args);
        EXPECT_EQ(r.status, 0) << args;
        ASSERT_EQ(r.lines.size(), 1u) << args;
        EXPECT_EQ(r.lines[0], expected) << args;
    }
    const auto daily = runCli("daily 2026-12-15");
    ASSERT_EQ(daily.lines.size(), 1u);
    EXPECT_EQ(daily.lines[0], R"({"date":"2026-12-15","seed":)" +
                                  std::to_string(dailySeed("2026-12-15").bits) + "}");
    for (const char* args : {"solve 1 2", "solve x 1", "solve 1 1 -5", "winnable 1",
                             "daily 2026-1-15", "daily tomorrow"}) {
        EXPECT_EQ(runCli(args).status, 2) << args;
    }
}

// One row per argument list: the exit status, standard output and standard error expected.
struct CliCase {
    std::string args;
    int status;
    std::string out;  // the one line of standard output, or empty for none
    std::string err;  // standard error as written
};

void expectCases(const std::vector<CliCase>& cases, const std::string& input = "") {
    for (const auto& c : cases) {
        const auto r = runCli(c.args, input);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.lines,
                  c.out.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.out})
            << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

TEST(Cli, DailyTakesOnlyDaysOfTheCalendar) {
    const std::string usage = "drelko-cli: usage: daily YYYY-MM-DD\n";
    expectCases({
        // Seeds as the tool printed them before dates were checked: the daily deal stays put.
        {"daily 2026-12-15", 0, R"({"date":"2026-12-15","seed":3167439727})", ""},
        {"daily 2026-02-28", 0, R"({"date":"2026-02-28","seed":1833945695})", ""},
        {"daily 2024-02-29", 0, R"({"date":"2024-02-29","seed":937951014})", ""},
        {"daily 2027-01-03", 0, R"({"date":"2027-01-03","seed":2313217856})", ""},
        {"daily 0000-01-01", 0, R"({"date":"0000-01-01","seed":554485023})", ""},
        {"daily 9999-12-31", 0, R"({"date":"9999-12-31","seed":738466883})", ""},
        {"daily 2026-02-30", 2, "", usage},
        {"daily 2027-02-29", 2, "", usage},
        {"daily 1900-02-29", 2, "", usage},
        {"daily 2026-04-31", 2, "", usage},
        {"daily 2026-12-32", 2, "", usage},
        {"daily 0000-00-00", 2, "", usage},
        {"daily 2026-13-01", 2, "", usage},
        {"daily 2026-00-10", 2, "", usage},
        {"daily 2026-01-00", 2, "", usage},
        {"daily 2026-1-15", 2, "", usage},
        {"daily 2026-01-15x", 2, "", usage},
        {"daily +026-01-15", 2, "", usage},
        {"daily", 2, "", usage},
        {"daily 2026-01-15 2026-01-16", 2, "", usage},
    });
}

TEST(Cli, PlayAdviceActions) {
    const auto r =
        runCli("play klondike1 4",
               "{\"do\":\"legal\"}\n{\"do\":\"hint\"}\n{\"do\":\"best\",\"pile\":8,\"at\":2}\n"
               "{\"do\":\"auto\",\"force\":true}\n{\"do\":\"canFinish\"}\n{\"do\":\"best\"}\n");
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(r.lines[0], R"({"moves":[[8,1,7],[10,1,12]]})");
    EXPECT_EQ(r.lines[1], R"({"hint":[6,1,8]})");
    EXPECT_EQ(r.lines[2], R"({"target":7})");
    EXPECT_EQ(r.lines[3], R"({"moves":[]})");
    EXPECT_EQ(r.lines[4], R"({"canFinish":false})");
    EXPECT_NE(r.lines[5].find("error"), std::string::npos);
    const auto plain = runCli("play klondike1 4 --no-solver", "{\"do\":\"hint\"}\n");
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(plain.lines[0], R"({"hint":[8,1,7]})");
}

}  // namespace
}  // namespace drelko::engine
