/*
 * Runs the command-line tool through runCli and compares its exit status, output lines and error
 * text with what is expected. Expected answers are literal JSON or are built in this process from
 * Game, snapshot and dailySeed, so the tool and the engine have to agree. The play command is a
 * session: it reads actions from standard input, answers each with one line and carries the game
 * from one action to the next, so the order of actions matters. Later tests are tables of rows
 * passed to expectCases, which starts the tool once per row, or to expectAnswers, which sends all
 * rows to one session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game.hpp"
#include "engine/snapshot.hpp"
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
    // Compared as text, so the order of the keys and the format of the numbers count as well as
    // the values. A negative seed must be printed with its sign, not as the unsigned number with
    // the same bits.
    const auto expected = snapshot(Game(Family::Klondike, 3, Seed::fromSigned(-1))).dump();
    EXPECT_EQ(r.lines[0], expected);
    EXPECT_NE(r.lines[0].find(R"("seed":-1,)"), std::string::npos);
}

// Covers an unknown mode, a seed that is no integer, a missing seed and an unknown command. Status
// 2 comes with empty standard output, so a caller reading JSON never gets half an answer.
TEST(Cli, BadArgumentsExitTwo) {
    for (const char* args :
         {"deal klondike2 1", "deal klondike1 abc", "deal klondike1 1.5",
          "deal klondike1 18446744073709551616", "deal klondike1", "play spider3 1", "nonsense"}) {
        const auto r = runCli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.lines.empty()) << args;
    }
    // The two ends of the accepted seeds: the largest unsigned and the smallest signed 64-bit
    // number. One more than the first, 18446744073709551616, is among the refusals above.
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
    // Ten actions go in, three of them faulty, and ten lines must come out: a bad line gets an
    // error as its answer and does not end the session.
    const auto r = runCli("play klondike1 1", actions);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 10u);
    const auto line = [&](std::size_t i) { return ordered_json::parse(r.lines[i]); };

    // The same move is played here to obtain the key, which the expected text then includes.
    Game g(Family::Klondike, 1, 1);
    g.move({7, 1, 2});
    EXPECT_EQ(
        r.lines[0],
        R"({"ok":true,"events":[{"t":"found","pile":2,"n":1},{"t":"flip","pile":7}],"key":")" +
            g.key() + R"(","score":15,"moves":1,"recycles":0,"won":false,"time":0.0,"final":15})");
    EXPECT_EQ(line(1)["events"], ordered_json::parse(R"([{"t":"undo"}])"));
    // Undo takes back the cards but not the move count, which stays at 1.
    EXPECT_EQ(line(1)["moves"], 1);
    EXPECT_TRUE(line(2).contains("error"));
    EXPECT_TRUE(line(3).contains("error"));
    EXPECT_TRUE(line(4).contains("error"));
    EXPECT_EQ(line(5)["time"], 2.5);  // the undone move still counts: the clock runs
    EXPECT_EQ(line(6)["events"], ordered_json::parse(R"([{"t":"draw","n":1}])"));
    // Time adds up over the ticks, 2.5 + 0.5, with the draw in between leaving it alone.
    EXPECT_EQ(line(7)["time"], 3.0);
    // A well-formed move that the rules refuse is answered with ok false and no events, not with
    // an error.
    EXPECT_EQ(line(8)["ok"], false);
    EXPECT_EQ(line(8)["events"], ordered_json::array());
    // The first move and the draw make two; the undo, the faulty lines and the refused move add
    // nothing.
    EXPECT_EQ(line(9)["moves"], 2);
    // The undo removed the first move from the history, which leaves the draw as its one entry.
    EXPECT_EQ(line(9)["hist"].size(), 1u);
}

TEST(Cli, SolverCommands) {
    // The count of expanded positions is part of the text, so a change in the order of the search
    // shows up here even if the step found stays the same. A step to a foundation says "found"
    // instead of a pile number. Running out of positions, as with the limit of 500, is a normal
    // answer with a null step and status 0. The seed that winnable finds for three-card draw is
    // the one solved in the second row.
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
    // Refused here: a draw of two, a seed that is no number, a negative limit, a missing draw
    // count, a month without its leading zero and a word in place of a date.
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

// Starts the tool afresh for each row with the same input. The checks do not stop at a failure, so
// one run reports every row that is wrong, labelled with its arguments.
void expectCases(const std::vector<CliCase>& cases, const std::string& input = "") {
    for (const auto& c : cases) {
        const auto r = runCli(c.args, input);
        EXPECT_EQ(r.status, c.status) << c.args;
        // Compares the whole list of lines, so an extra line fails just as a wrong one does.
        EXPECT_EQ(r.lines,
                  c.out.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.out})
            << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

TEST(Cli, DailyTakesOnlyDaysOfTheCalendar) {
    const std::string usage = "drelko-cli: usage: daily YYYY-MM-DD\n";
    // The leap-year rows cover the rule: 2024 divides by 4 and has a 29 February, 2027 does not,
    // and 1900 divides by 100 but not by 400 and so has none. The form is strict too: "+026-01-15"
    // has ten characters with its dashes in place, so checking length and dashes alone would let
    // it through.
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
    // Checked before indexing: with fewer lines the accesses below would run past the end.
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(r.lines[0], R"({"moves":[[8,1,7],[10,1,12]]})");
    // The solver's move, which the legal list on the line before does not contain.
    EXPECT_EQ(r.lines[1], R"({"hint":[6,1,8]})");
    EXPECT_EQ(r.lines[2], R"({"target":7})");
    // Even when forced, no card of this deal can go to a foundation yet.
    EXPECT_EQ(r.lines[3], R"({"moves":[]})");
    EXPECT_EQ(r.lines[4], R"({"canFinish":false})");
    EXPECT_NE(r.lines[5].find("error"), std::string::npos);
    // Without the solver the same question gets the first move of the ranking, so the pair of
    // answers shows that the option reaches the hint.
    const auto plain = runCli("play klondike1 4 --no-solver", "{\"do\":\"hint\"}\n");
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(plain.lines[0], R"({"hint":[8,1,7]})");
}

// One action line and the one line the tool must answer to it.
struct ActionCase {
    std::string action;
    std::string answer;
};

// Sends all actions to a single session, so a row sees the game as the rows before it left it, and
// reordering rows can change the answers.
void expectAnswers(const std::string& args, const std::vector<ActionCase>& cases) {
    std::string input;
    for (const auto& c : cases) input += c.action + "\n";
    const auto r = runCli(args, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // A mismatch leaves this helper before the loop indexes lines that may not exist. It ends the
    // helper alone; the calling test goes on.
    ASSERT_EQ(r.lines.size(), cases.size()) << r.err;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(r.lines[i], cases[i].answer) << cases[i].action;
    }
}

TEST(Cli, PlayTakesAnyIntegerAsAPileOrCardAndRefusesOtherNumbers) {
    // Numbers that name no pile or card are answered as the engine answers any such: no target,
    // or a move that is not made. They must be checked before any arithmetic on them.
    const std::string noTarget = R"({"target":-1})";
    const std::string bestError = R"({"error":"best needs integer pile and at"})";
    // One string serves every refused move because none of them may change the game: key, score
    // and move count stay those of the fresh deal throughout the session.
    const std::string unmoved = R"({"ok":false,"events":[],"key":")" +
                                Game(Family::Klondike, 1, 4).key() +
                                R"(","score":0,"moves":0,"recycles":0,"won":false,"time":0.0,)"
                                R"("final":0})";
    const std::string moveError = R"({"error":"move needs integer from, count and to"})";
    // The large values are chosen to expose narrowing. 4294967304 is 2^32 + 8, so cut to 32 bits
    // it would become pile 8 and the move to 7 would be made; 4294967303 and 4294967297 would
    // likewise turn into 7 and 1. What counts as an integer is the JSON type, not the value: 2.0
    // is refused, and so is 18446744073709551616, which exceeds 64 bits and is parsed as floating
    // point. Pile 13 is one past the last column.
    expectAnswers("play klondike1 4",
                  {
                      {R"({"do":"best","pile":8,"at":2})", R"({"target":7})"},
                      {R"({"do":"best","pile":8,"at":3})", noTarget},
                      {R"({"do":"best","pile":8,"at":-1})", noTarget},
                      {R"({"do":"best","pile":8,"at":-2147483648})", noTarget},
                      {R"({"do":"best","pile":8,"at":2147483647})", noTarget},
                      {R"({"do":"best","pile":8,"at":2147483648})", noTarget},
                      {R"({"do":"best","pile":8,"at":-9223372036854775808})", noTarget},
                      {R"({"do":"best","pile":8,"at":9223372036854775807})", noTarget},
                      {R"({"do":"best","pile":8,"at":18446744073709551615})", noTarget},
                      {R"({"do":"best","pile":-2147483648,"at":0})", noTarget},
                      {R"({"do":"best","pile":2147483647,"at":0})", noTarget},
                      {R"({"do":"best","pile":13,"at":0})", noTarget},
                      {R"({"do":"best","pile":18446744073709551615,"at":0})", noTarget},
                      {R"({"do":"best","pile":-2147483648,"at":-2147483648})", noTarget},
                      {R"({"do":"best","pile":8,"at":1e300})", bestError},
                      {R"({"do":"best","pile":8,"at":-1e300})", bestError},
                      {R"({"do":"best","pile":8,"at":18446744073709551616})", bestError},
                      {R"({"do":"best","pile":8,"at":2.5})", bestError},
                      {R"({"do":"best","pile":8,"at":2.0})", bestError},
                      {R"({"do":"best","pile":8,"at":"2"})", bestError},
                      {R"({"do":"best","pile":8,"at":null})", bestError},
                      {R"({"do":"best","pile":true,"at":2})", bestError},
                      {R"({"do":"move","from":6,"count":1,"to":6})", unmoved},
                      {R"({"do":"move","from":8,"count":0,"to":7})", unmoved},
                      {R"({"do":"move","from":8,"count":2,"to":7})", unmoved},
                      {R"({"do":"move","from":8,"count":-2147483648,"to":7})", unmoved},
                      {R"({"do":"move","from":8,"count":2147483647,"to":7})", unmoved},
                      {R"({"do":"move","from":8,"count":9223372036854775807,"to":7})", unmoved},
                      {R"({"do":"move","from":8,"count":-9223372036854775808,"to":7})", unmoved},
                      {R"({"do":"move","from":-2147483648,"count":1,"to":7})", unmoved},
                      {R"({"do":"move","from":4294967304,"count":1,"to":7})", unmoved},
                      {R"({"do":"move","from":8,"count":1,"to":4294967303})", unmoved},
                      {R"({"do":"move","from":8,"count":4294967297,"to":7})", unmoved},
                      {R"({"do":"move","from":18446744073709551615,"count":1,"to":7})", unmoved},
                      {R"({"do":"move","from":8,"count":1e300,"to":7})", moveError},
                      {R"({"do":"move","from":8,"count":1.5,"to":7})", moveError},
                      {R"({"do":"move","from":8,"count":1,"to":"7"})", moveError},
                  });
}

TEST(Cli, PlayTickKeepsTheClockFinite) {
    // 8 -> 7 starts the game (the clock runs only once a move is made). A year on the clock is
    // the most a tick may reach: beyond it the clock soon runs to infinity and the final
    // score's time bonus no longer fits its integer.
    const std::string pastTheYear = R"({"error":"tick would run the clock past 31536000 seconds"})";
    const std::string notANumber = R"({"error":"tick needs a number dt"})";
    // A session of its own supplies the answer to the opening move, from which the expected
    // answers to the ticks are derived.
    const auto r = runCli("play klondike1 4", R"({"do":"move","from":8,"count":1,"to":7})"
                                              "\n");
    ASSERT_EQ(r.lines.size(), 1u);
    const std::string moved = r.lines[0];
    ASSERT_NE(moved.find(R"("ok":true)"), std::string::npos) << moved;
    // Builds the answer to an accepted tick from that of the move: no events, a new time and
    // everything else unchanged. The time is passed as text so that "0.0" is parsed as floating
    // point and printed with its decimal.
    const auto timed = [&](const std::string& time) {
        auto j = ordered_json::parse(moved);
        j["events"] = ordered_json::array();
        j["time"] = ordered_json::parse(time);
        return j.dump();
    };
    // The rows build on one another. A refused tick leaves the clock where it was, and a huge
    // negative one leaves it at 0.0. From 31535999.5 a tick of 1 would reach 31536000.5 and is
    // refused, while 0.5 lands exactly on the limit and is accepted. A tick of 0 still passes
    // there.
    expectAnswers("play klondike1 4",
                  {
                      {R"({"do":"move","from":8,"count":1,"to":7})", moved},
                      {R"({"do":"tick","dt":1e308})", pastTheYear},
                      {R"({"do":"tick","dt":1.7976931348623157e308})", pastTheYear},
                      {R"({"do":"tick","dt":31536000.5})", pastTheYear},
                      {R"({"do":"tick","dt":"1"})", notANumber},
                      {R"({"do":"tick","dt":null})", notANumber},
                      {R"({"do":"tick"})", notANumber},
                      {R"({"do":"tick","dt":-1e308})", timed("0.0")},
                      {R"({"do":"tick","dt":31535999.5})", timed("31535999.5")},
                      {R"({"do":"tick","dt":1})", pastTheYear},
                      {R"({"do":"tick","dt":0.5})", timed("31536000.0")},
                      {R"({"do":"tick","dt":0})", timed("31536000.0")},
                  });
}

TEST(Cli, PlaySkipsOverlongLinesWithoutHoldingThem) {
    // An action is a few dozen bytes; a line past 64 KiB (a stream of zeros, say) is answered
    // with an error and skipped, and the next line is read as usual.
    constexpr std::size_t kLimit = 64 * 1024;
    // Puts spaces before the closing brace, so the action stays valid JSON and has exactly the
    // size asked for. The size must not be smaller than the action, or the unsigned subtraction
    // would wrap.
    const auto paddedTo = [](std::string action, std::size_t size) {
        action.insert(action.size() - 1, size - action.size(), ' ');
        return action;
    };
    const std::string tooLong = R"({"error":"an action line is longer than 65536 bytes"})";
    // A line of exactly 65536 bytes is accepted, its newline not counted, and one byte more is
    // refused. The zeros fill three times the limit yet must give a single error: the rest of a
    // long line is dropped up to its newline, not read as further actions. The last row shows that
    // the session goes on with its game intact.
    expectAnswers("play klondike1 4",
                  {
                      {paddedTo(R"({"do":"canFinish"})", kLimit), R"({"canFinish":false})"},
                      {paddedTo(R"({"do":"canFinish"})", kLimit + 1), tooLong},
                      {std::string(3 * kLimit, '\0'), tooLong},
                      {R"({"do":"best","pile":8,"at":2})", R"({"target":7})"},
                  });
}

}  // namespace
}  // namespace drelko::engine
