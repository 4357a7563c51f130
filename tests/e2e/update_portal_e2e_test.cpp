// A release published on the real drelko-portal on 127.0.0.1, checked and installed through
// drelko-cli into a versioned installation in a temporary folder: the same manifest reading,
// download, minisign verification, unpacking and switch the game runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/update_release.hpp"
#include "tests/host/installed_layout.hpp"
#include "tests/portal/portal_fixture.hpp"
#include "tests/support/run_cli.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace drelko::e2e;
using namespace drelko::testing;
using drelko::portal::testing::Backend;
using drelko::portal::testing::RunningPortal;

// The built drelko-cli and drelko-portal, unless the environment names others.
bool programsKnown() {
    // The last argument 0 keeps a value that is already set, so after these two calls both
    // variables exist and getenv below cannot return null.
    setenv("DRELKO_CLI", DRELKO_BUILT_CLI, 0);
    setenv("DRELKO_PORTAL_EXE", DRELKO_BUILT_PORTAL, 0);
    return fs::exists(std::getenv("DRELKO_CLI")) && fs::exists(std::getenv("DRELKO_PORTAL_EXE"));
}

// Each test gets its own portal, an installation already at 0.3.0 and two key pairs. Every cli()
// call names the maker's key, so signing a release with stranger_ is all it takes to make it
// unacceptable.
class UpdatePortalE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveMinisign()) GTEST_SKIP() << "minisign is not installed (scripts/bootstrap)";
        ASSERT_TRUE(programsKnown());
        // The package waits in the data folder's updates/ while it is checked.
        setenv("DRELKO_DATA_DIR", data_.path().c_str(), 1);
        // The port is known only once the portal is up, and publishRelease writes base_ into the
        // manifest's package address, so base_ has to be set before a test publishes.
        portal_ = RunningPortal::start(Backend::sqlite);
        ASSERT_TRUE(portal_->ready());
        base_ = "http://127.0.0.1:" + std::to_string(portal_->port());
        maker_ = makeKeyPair(keys_.path(), "maker");
        stranger_ = makeKeyPair(keys_.path(), "stranger");
        root_ = install_ / "lib/drelko";
        // Qualified because drelko::e2e, also imported here, has a function of this name whose
        // second parameter is a program's path, to which "0.3.0" would convert as well.
        drelko::testing::installRunningVersion(root_, "0.3.0");
    }

    // Quotes the key's path but passes args as they are, so callers quote their own paths, as
    // installArgs does.
    CliResult cli(const std::string& args) {
        return runCli("update " + args + " --pubkey '" + maker_.publicKey.string() + "'");
    }

    std::string installArgs() {
        return "install " + base_ + kManifestPath + " --program '" +
               (root_ / "versions/0.3.0/drelko").string() + "'";
    }

    TempFolder keys_;
    TempFolder install_;
    TempFolder data_;
    // Declared after the folders and therefore destroyed before them.
    std::unique_ptr<RunningPortal> portal_;
    std::string base_;
    KeyPair maker_;
    KeyPair stranger_;
    fs::path root_;
};

TEST_F(UpdatePortalE2E, TheSignedReleaseIsFetchedVerifiedAndSwitchedIn) {
    publishRelease(portal_->data().path(), base_, {tarProgram("drelko", "echo 0.4.0\n")}, maker_);

    const CliResult check = cli("check " + base_ + kManifestPath);
    EXPECT_EQ(check.status, 0) << check.err;
    // Fatal, because the next line indexes the first output line.
    ASSERT_EQ(check.lines.size(), 1u) << check.err;
    EXPECT_EQ(check.lines[0], "update 0.4.0");

    const CliResult installed = cli(installArgs());
    ASSERT_EQ(installed.status, 0) << installed.err;
    ASSERT_EQ(installed.lines.size(), 1u);
    // The root is made canonical because the path is printed with symbolic links resolved, and a
    // temporary folder may be reached through one.
    EXPECT_EQ(installed.lines[0],
              "installed 0.4.0: " + (fs::canonical(root_) / "versions/0.4.0/drelko").string());
    // read_symlink gives the stored target, so this also pins the link as relative to root_.
    EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/0.4.0");
    EXPECT_EQ(runProgram({(root_ / "current/drelko").string()}).out, "0.4.0\n");
    // is_empty throws if the folder is absent, so updates/ itself must remain after its package is
    // gone.
    EXPECT_TRUE(fs::is_empty(data_ / "updates")) << "the downloaded package was kept";

    // Once there, the same manifest offers nothing newer.
    const CliResult again = cli("check " + base_ + kManifestPath + " --version 0.4.0");
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(again.lines[0], "current");
}

// The release differs from the accepted one only in its signer, and a refusal must leave the link,
// the versions folder and the runnable program as they were.
TEST_F(UpdatePortalE2E, AReleaseSignedByAnotherKeyIsNotInstalled) {
    publishRelease(portal_->data().path(), base_, {tarProgram("drelko", "echo 0.4.0\n")},
                   stranger_);
    const CliResult refused = cli(installArgs());
    EXPECT_EQ(refused.status, 1) << refused.err;
    ASSERT_EQ(refused.lines.size(), 1u) << refused.err;
    EXPECT_TRUE(refused.lines[0].starts_with("error: the signature was made with another key"))
        << refused.lines[0];
    EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/0.3.0");
    EXPECT_FALSE(fs::exists(root_ / "versions/0.4.0"));
    EXPECT_EQ(runProgram({(root_ / "current/drelko").string()}).out, "0.3.0\n");
    EXPECT_TRUE(fs::is_empty(data_ / "updates")) << "the refused package was kept";
}

// Nothing is published here, so the portal has no manifest to serve; the error still arrives as a
// single line of standard output.
TEST_F(UpdatePortalE2E, AMissingManifestIsAnError) {
    const CliResult missing = cli("check " + base_ + kManifestPath);
    EXPECT_EQ(missing.status, 1);
    ASSERT_EQ(missing.lines.size(), 1u) << missing.err;
    EXPECT_EQ(missing.lines[0], "error: Could not fetch a valid release JSON from the remote");
}

// Status 0 means verified, 1 a signature that does not match the key, and 2 arguments that cannot
// be used.
TEST(UpdateCli, VerifyAnswersWithItsExitStatus) {
    if (!haveMinisign()) GTEST_SKIP() << "minisign is not installed (scripts/bootstrap)";
    ASSERT_TRUE(programsKnown());
    TempFolder folder;
    const KeyPair maker = makeKeyPair(folder.path(), "maker");
    const KeyPair stranger = makeKeyPair(folder.path(), "stranger");
    writeFile(folder / "package", "the package");
    const fs::path signature = sign(folder / "package", maker);
    // The same bytes as the first file, so the stranger's signature fits the content and only the
    // key can cause the refusal.
    writeFile(folder / "other", "the package");
    const fs::path strangers = sign(folder / "other", stranger);
    // Encodes the key file's whole text, since verify takes the key either as a path or as base64.
    const std::string keyBase64 = base64(fileText(maker.publicKey));
    struct Case {
        std::string args;
        int status;
        const char* firstLine;  // the start of standard output's line
    };
    const std::string package = (folder / "package").string();
    const Case cases[] = {
        {package + " " + signature.string() + " " + maker.publicKey.string(), 0, "verified: "},
        {package + " " + signature.string() + " " + keyBase64, 0, "verified: "},
        {package + " " + strangers.string() + " " + maker.publicKey.string(), 1,
         "refused: the signature was made with another key"},
        {package + " " + signature.string(), 2, nullptr},
        {package + " " + signature.string() + " not-a-key", 2, nullptr},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli("update verify " + c.args);
        EXPECT_EQ(result.status, c.status) << c.args << "\n" << result.err;
        if (c.firstLine) {
            ASSERT_EQ(result.lines.size(), 1u) << c.args;
            EXPECT_TRUE(result.lines[0].starts_with(c.firstLine)) << result.lines[0];
        } else {
            // A null firstLine marks the unusable arguments, a missing or malformed key: these
            // print nothing on standard output and explain themselves on standard error.
            EXPECT_TRUE(result.lines.empty()) << c.args;
            EXPECT_TRUE(result.err.starts_with("drelko-cli: ")) << result.err;
        }
    }
}

}  // namespace
