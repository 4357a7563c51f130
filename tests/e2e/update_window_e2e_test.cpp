// The real program, installed as version 0.3.0 in a versioned installation in a temporary
// folder, finds version 0.4.0 on the real drelko-portal 2.5 s after its hub started, shows the
// blocking notice, installs the release and hands over to it (a stand-in program that proves it
// was started with the game's arguments); a release signed by another key leaves the notice up,
// the status "error: …" and the old version running. DRELKO_UPDATE_SHOTS=<folder> also saves a
// picture of the notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/update_release.hpp"
#include "tests/e2e/window_driver.hpp"
#include "tests/portal/portal_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace drelko::e2e;
using drelko::portal::testing::Backend;
using drelko::portal::testing::RunningPortal;
using drelko::testing::KeyPair;

class UpdateWindowE2E : public WindowE2E {
  protected:
    void SetUp() override {
        WindowE2E::SetUp();
        if (IsSkipped()) return;
        if (!drelko::testing::haveMinisign()) GTEST_SKIP() << "minisign is not installed";
        portal_ = RunningPortal::start(Backend::sqlite);
        ASSERT_TRUE(portal_->ready());
        base_ = "http://127.0.0.1:" + std::to_string(portal_->port());
        maker_ = drelko::testing::makeKeyPair(install_.path(), "maker");
        root_ = install_ / "prefix/lib/drelko";
        program_ = installRunningVersion(root_, bin_);
    }

    std::string log() const { return (data_.path() / "stderr.log").string(); }

    // The installed program, checking for updates as a player's copy does (automation would
    // turn the check off), against the test's portal and key.
    std::unique_ptr<Program> start() {
        Launch launch;
        launch.args = {program_.string(), "--data-dir", data_.path().string()};
        launch.logFile = log();
        launch.env = {{"DRELKO_UPDATE_CHECK", "1"},
                      {"DRELKO_PORTAL", base_},
                      {"DRELKO_UPDATE_PUBKEY", drelko::testing::fileText(maker_.publicKey)}};
        return std::make_unique<Program>(launch);
    }

    drelko::testing::TempFolder install_;
    std::unique_ptr<RunningPortal> portal_;
    std::string base_;
    KeyPair maker_;
    fs::path root_;
    fs::path program_;
};

TEST_F(UpdateWindowE2E, TheGameInstallsTheNewVersionAndStartsIt) {
    const fs::path marker = install_ / "started-with.txt";
    publishRelease(portal_->data().path(), base_, {markerProgram(marker)}, maker_);
    auto program = start();
    ASSERT_TRUE(waitForWindow(*program)) << shell("cat '" + log() + "'").out;
    ASSERT_TRUE(waitForLog(*program, log(), "drelko: update installing"))
        << shell("cat '" + log() + "'").out;

    // The new version ran in the old one's place, with the game's own arguments.
    const auto status = program->ended();
    ASSERT_TRUE(status.has_value()) << "the game did not hand over";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(drelko::testing::fileText(marker), "--data-dir\n" + data_.path().string() + "\n");
    EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/0.4.0");
    EXPECT_TRUE(fs::exists(root_ / "versions/0.3.0/drelko"));
    EXPECT_NE(shell("cat '" + log() + "'")
                  .out.find("drelko: update installed, starting " +
                            (fs::canonical(root_) / "versions/0.4.0/drelko").string()),
              std::string::npos);
}

TEST_F(UpdateWindowE2E, ARefusedReleaseLeavesTheNoticeOverTheRunningGame) {
    const KeyPair stranger = drelko::testing::makeKeyPair(install_.path(), "stranger");
    publishRelease(portal_->data().path(), base_, {markerProgram(install_ / "never.txt")},
                   stranger);
    auto program = start();
    const auto window = waitForWindow(*program);
    ASSERT_TRUE(window) << shell("cat '" + log() + "'").out;
    ASSERT_TRUE(waitForLog(*program, log(), "drelko: update error: the signature was made with"))
        << shell("cat '" + log() + "'").out;
    EXPECT_NE(shell("cat '" + log() + "'").out.find("drelko: update installing"),
              std::string::npos);

    // The notice covers the whole window in its veil (#050812d9): away from its centred column
    // every point takes the veil's blue cast, where the menu beneath is green-tinted (its
    // background and the daily gift's backdrop are darker than any fixed threshold would tell).
    std::this_thread::sleep_for(500ms);
    const std::string png = capture(*window, "notice");
    if (const char* folder = std::getenv("DRELKO_UPDATE_SHOTS")) {
        fs::copy_file(png, fs::path(folder) / "update-notice.png",
                      fs::copy_options::overwrite_existing);
    }
    const Capture shot(png);
    ASSERT_TRUE(shot.ok());
    int unveiled = 0;
    for (int i = 1; i < 10; ++i) {
        for (const double y : {0.08, 0.92}) {
            const Capture::Rgb c = shot.at(shot.width() * i / 10.0, shot.height() * y);
            if (c.g > c.b || c.g > 60) {
                ++unveiled;
                ADD_FAILURE() << "not under the notice at " << i << "/10, " << y << ": " << c;
            }
        }
    }
    EXPECT_EQ(unveiled, 0);

    EXPECT_TRUE(program->running());
    EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/0.3.0");
    EXPECT_FALSE(fs::exists(root_ / "versions/0.4.0"));
    EXPECT_FALSE(fs::exists(install_ / "never.txt"));
    program->stop();
}

}  // namespace
