/*
 * Runs the drelko-cli program as a separate process and checks its exit status and the lines it
 * prints. The helper joins both output streams, so a test can require that a command prints
 * exactly one line, be it an answer or an error. The commands covered are season, catalogue and
 * track, with the built-in calendar and with calendar files written to a temporary directory. All
 * tests are skipped when the environment does not name the program.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hub/json_text.hpp"

namespace drelko::hub {
namespace {

struct CliRun {
    // Stays -1 when the program could not be started or its shell did not exit normally, so it
    // cannot be mistaken for an exit status, which is never negative.
    int status = -1;
    std::vector<std::string> lines;  // standard output and standard error, in order
};

// Runs drelko-cli with the arguments (the test runner names it in DRELKO_CLI).
CliRun cli(const std::string& arguments) {
    const char* path = std::getenv("DRELKO_CLI");
    CliRun run;
    if (!path) return run;
    // The text goes through a shell, which splits the arguments at blanks, so a path passed here
    // must contain none. Standard error is joined to the same pipe and its lines are checked as
    // well.
    const std::string command = std::string(path) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buf[4096];
    while (const std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // All output has been read by now, so the child cannot be stuck on a full pipe while pclose
    // waits for it. The result is a wait status and has to be decoded before it can be compared
    // with 0 or 2.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    // getline drops the line ends and also returns a last line that has none. Empty output gives
    // no lines at all.
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

class HubCli : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so a missing program is reported as
    // skipped and not as a failure with status -1.
    void SetUp() override {
        if (!std::getenv("DRELKO_CLI")) GTEST_SKIP() << "DRELKO_CLI is not set";
    }
};

TEST_F(HubCli, SeasonOfADate) {
    const struct {
        std::string date;
        std::string line;
    } cases[] = {
        {"2027-01-03",
         R"({"season":{"id":"newyear","name":"New Year","kind":"event","from":"12-30","to":)"
         R"("01-06","motif":"firework","particles":"confetti","tagline":"Happy New Year!",)"
         R"("palette":{"base":"#6a5cff","deep":"#120f3a","light":"#f1efff","accent":"#ffd166",)"
         R"("glow":"#ff7ad9"},"key":"newyear-2026","start":"2026-12-30","end":"2027-01-06",)"
         R"("days":8,"daysLeft":4},"next":{"id":"ramadan","inDays":36}})"},
        {"2024-02-29", R"({"season":null,"next":null})"},
        {"2027-05-19",
         R"({"season":{"id":"eidadha","name":"Eid al-Adha","kind":"event","dates":[["2027-05-15",)"
         R"("2027-05-19"],["2028-05-04","2028-05-08"]],"motif":"star","particles":"lanterns",)"
         R"("tagline":"Eid Mubarak!","palette":{"base":"#2a8f7a","deep":"#0a2622","light":)"
         R"("#e9fffa","accent":"#e8b84a","glow":"#fff0c2"},"key":"eidadha-2027","start":)"
         R"("2027-05-15","end":"2027-05-19","days":5,"daysLeft":1},"next":null})"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli("season " + c.date);
        EXPECT_EQ(run.status, 0) << c.date;
        // Comparing the whole list also proves that nothing else was printed, on either stream.
        // The text is compared exactly, so the order of the JSON fields matters.
        EXPECT_EQ(run.lines, std::vector<std::string>{c.line}) << c.date;
    }
}

// The command is stricter about dates than dayCount: 2027-02-29 is refused here, although dayCount
// lets the day run on into March. The other rows lack a value, name a missing file or add an
// unknown option or a surplus word.
TEST_F(HubCli, BadArgumentsExitTwoWithOneLine) {
    for (const std::string args :
         {"season", "season 2027-02-29", "season 2027-1-3", "season 2027-01-03 --calendar",
          "season 2027-01-03 --calendar /nonexistent/x.json", "season 2027-01-03 --zone x", "track",
          "track 2027-13-01", "catalogue extra"}) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, 2) << args;
        ASSERT_EQ(run.lines.size(), 1u) << args;
        // rfind with position 0 can match only at the start of the line, so this tests for the
        // prefix.
        EXPECT_EQ(run.lines[0].rfind("drelko-cli: ", 0), 0u) << args;
    }
}

// The catalogue is printed as one JSON object per line, so its 83 items are 83 lines, while a
// track is a single line holding an array of ten tiers. A date without a season gives an empty
// array and not an error.
TEST_F(HubCli, CatalogueAndTrack) {
    const CliRun catalogue = cli("catalogue");
    EXPECT_EQ(catalogue.status, 0);
    ASSERT_EQ(catalogue.lines.size(), 83u);
    EXPECT_EQ(readJson(catalogue.lines[0])->at("id"), "winter-table");
    EXPECT_EQ(readJson(catalogue.lines[82])->at("id"), "fx-supporter");

    const CliRun halloween = cli("track 2026-10-25");
    EXPECT_EQ(halloween.status, 0);
    ASSERT_EQ(halloween.lines.size(), 1u);
    const auto tiers = readJson(halloween.lines[0]);
    ASSERT_TRUE(tiers && tiers->is_array() && tiers->size() == 10u);
    EXPECT_EQ(
        writeJson(tiers->at(9)),
        R"({"pts":103,"free":{"item":"halloween-back"},"premium":{"item":"fx-halloween-gold"}})");
    EXPECT_EQ(cli("track 2032-02-29").lines, std::vector<std::string>{"[]"});
}

TEST_F(HubCli, CalendarFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("drelko-hub-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the program opens the file.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // Used as given, even when dated before the built-in calendar.
    const std::string good = write(
        "good.json",
        R"({"v":1,"updated":"2020-01-01","seasons":[{"id":"fest","name":"Fest","kind":"event",)"
        R"("from":"03-01","to":"03-04","palette":{"base":"#112233"}}]})");
    // Differs from the good file in its date and in the capital letter of the id, and the program
    // refuses it with status 2.
    const std::string upper = write(
        "upper.json",
        R"({"v":1,"updated":"2030-01-01","seasons":[{"id":"Fest","name":"Fest","kind":"event",)"
        R"("from":"03-01","to":"03-04","palette":{"base":"#112233"}}]})");
    const std::string notJson = write("bad.json", "{\"v\":1,");

    const CliRun season = cli("season 2027-03-02 --calendar " + good);
    EXPECT_EQ(season.status, 0);
    ASSERT_EQ(season.lines.size(), 1u);
    const auto answer = readJson(season.lines[0]);
    EXPECT_EQ(answer->at("season").at("key"), "fest-2027");
    EXPECT_EQ(answer->at("season").at("daysLeft"), 3);
    EXPECT_TRUE(answer->at("next").is_null());  // the next Fest is a year away
    // One season gives 8 items, and the 8 shop and 3 supporter items do not depend on the
    // calendar.
    EXPECT_EQ(cli("catalogue --calendar " + good).lines.size(), 8u + 8u + 3u);
    EXPECT_EQ(cli("track 2027-03-02 --calendar " + good).status, 0);
    EXPECT_EQ(cli("season 2027-03-02 --calendar " + upper).status, 2);
    EXPECT_EQ(cli("catalogue --calendar " + notJson).status, 2);
    std::filesystem::remove_all(dir);
}

TEST_F(HubCli, CalendarFileIsReadOnlyWhenItIsASmallRegularFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("drelko-hub-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string calendar =
        R"({"v":1,"updated":"2020-01-01","seasons":[{"id":"fest","name":"Fest","kind":"event",)"
        R"("from":"03-01","to":"03-04","palette":{"base":"#112233"}}]})";
    // The same calendar padded with blanks to a given size: still valid JSON.
    const auto padded = [&](const std::string& name, std::size_t size) {
        std::string text = calendar;
        // The blanks go in before the closing brace, which keeps the JSON valid and makes the file
        // exactly size bytes long. The size must not be smaller than the calendar, or the unsigned
        // subtraction wraps round.
        text.insert(text.size() - 1, size - calendar.size(), ' ');
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string atLimit = padded("at-limit.json", kMaxJsonBytes);
    const std::string overLimit = padded("over-limit.json", kMaxJsonBytes + 1);
    const std::string pipe = (dir / "pipe").string();
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait for ever
    // and hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // A file of exactly the limit is accepted and one byte more is refused, with a message of its
    // own. Endless, empty or special files get the same answer as a missing one. On Linux
    // /proc/self/mem has the type of a regular file, but reading from its start fails, so the type
    // alone does not settle the matter.
    const struct {
        std::string path;
        int status;
        std::string line;  // the one line of output; for a success, how it starts
    } cases[] = {
        {atLimit, 0, R"({"season":{"id":"fest")"},
        {overLimit, 2, "drelko-cli: '" + overLimit + "' is larger than 1 MiB"},
        {dir.string(), 2, "drelko-cli: cannot read '" + dir.string() + "'"},
        {pipe, 2, "drelko-cli: cannot read '" + pipe + "'"},
        {"/dev/zero", 2, "drelko-cli: cannot read '/dev/zero'"},
        {"/dev/null", 2, "drelko-cli: cannot read '/dev/null'"},
        {"/proc/self/mem", 2, "drelko-cli: cannot read '/proc/self/mem'"},
        {(dir / "missing.json").string(), 2,
         "drelko-cli: cannot read '" + (dir / "missing.json").string() + "'"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli("season 2027-03-02 --calendar " + c.path);
        EXPECT_EQ(run.status, c.status) << c.path;
        ASSERT_EQ(run.lines.size(), 1u) << c.path;
        if (c.status == 0) {
            EXPECT_TRUE(run.lines[0].starts_with(c.line)) << c.path << ": " << run.lines[0];
        } else {
            EXPECT_EQ(run.lines[0], c.line) << c.path;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace drelko::hub
