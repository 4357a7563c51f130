#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/run_cli.hpp"
#include "tests/support/temp_folder.hpp"

namespace drelko::testing {
namespace {

// What a real decoder says of a file: `sox --i` for the header, `sox … -n stat` for the samples.
std::string soxSays(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

double statOf(const std::string& file, const std::string& name) {
    const std::string text = soxSays("sox '" + file + "' -n stat");
    const auto at = text.find(name);
    if (at == std::string::npos) return -1;
    return std::strtod(text.c_str() + text.find(':', at) + 1, nullptr);
}

// The rendered files decode as 48 kHz stereo, last as long as their sound does, and are heard.
TEST(SoundRender, EveryEffectAndTheMusicDecodeAsTheyShouldSound) {
    if (!std::getenv("DRELKO_CLI")) GTEST_SKIP() << "needs DRELKO_CLI (run through CTest)";
    TempFolder tmp;
    const std::string folder = (tmp / "sounds").string();
    const CliResult r = runCli("sound render '" + folder + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 8u);

    struct Case {
        const char* file;
        double shortest;  // seconds, the sound and its 20 ms tail
        double longest;
    };
    const Case cases[] = {
        {"card.wav", 0.05, 0.12},  {"flip.wav", 0.04, 0.10},
        {"found.wav", 0.10, 0.18}, {"nope.wav", 0.08, 0.16},
        {"ui.wav", 0.04, 0.10},    {"shuffle.wav", 0.28, 0.31},  // six bursts 45 ms apart
        {"win.wav", 0.86, 0.97},                                 // seven notes 0.11 s apart
        {"music.wav", 10.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = folder + "/" + c.file;
        EXPECT_EQ(soxSays("sox --i -r '" + file + "'"), "48000\n");
        EXPECT_EQ(soxSays("sox --i -c '" + file + "'"), "2\n");
        const double seconds = std::strtod(soxSays("sox --i -D '" + file + "'").c_str(), nullptr);
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        const double peak = statOf(file, "Maximum amplitude");
        EXPECT_GT(peak, 0.02) << "heard";
        EXPECT_LT(peak, 0.99) << "not clipped";
    }
}

TEST(SoundRender, RefusesBadArguments) {
    if (!std::getenv("DRELKO_CLI")) GTEST_SKIP() << "needs DRELKO_CLI (run through CTest)";
    for (const char* args :
         {"sound", "sound play /tmp", "sound render", "sound render /dev/null/x"}) {
        SCOPED_TRACE(args);
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(r.err.empty());
    }
}

}  // namespace
}  // namespace drelko::testing
