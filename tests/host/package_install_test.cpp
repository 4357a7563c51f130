// A verified package unpacked beside the running version and switched in: archives whose entries
// try to leave their folder are refused whole, and any failure leaves the running version and its
// `current` link as they were, with nothing half-unpacked behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "host/update/package_unpack.hpp"
#include "host/update/versioned_install.hpp"
#include "tests/host/installed_layout.hpp"
#include "tests/host/signing_tools.hpp"
#include "tests/host/tar_builder.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace drelko::host::update;
using namespace drelko::testing;
using Kind = TarEntry::Kind;

// Entry paths are judged as plain text: no archive is written and no such file has to exist. A
// leading "./" and a trailing "/" pass, since tar names folders and roots that way, while an empty
// name, an empty part or a dot part further in is refused.
TEST(PackageUnpack, EntryPathsStayInsideTheirFolder) {
    struct Case {
        const char* path;
        bool inside;
    };
    // "a/../../x" goes down one level and up two, so it ends beside the folder. Backslashes are
    // refused along with the ".." between them, even though they are ordinary name characters on
    // Linux.
    const Case cases[] = {
        {"drelko", true},       {"./drelko", true}, {"share/", true},     {"a/b/c", true},
        {"/etc/passwd", false}, {"../x", false},    {"a/../../x", false}, {"a/./b", false},
        {"a//b", false},        {"", false},        {"..", false},        {"a\\..\\b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(staysInside(c.path), c.inside) << c.path;

    struct LinkCase {
        const char* path;
        const char* target;
        bool inside;
    };
    // A target counts from the folder holding the link, not from the top. From "a/b/l", "../../x"
    // climbs out of b and a and reaches x at the top, which is inside; from "a/l" the same target
    // climbs one level too many. Unlike an entry path, a target may hold ".." and inner "." parts
    // as long as it never climbs above the top.
    const LinkCase links[] = {
        {"lib/current", "../share/readme", true},
        {"a/b/l", "../../x", true},
        {"l", "sub/./x", true},
        {"l", "/etc/passwd", false},
        {"l", "..", false},
        {"a/l", "../../x", false},
        {"a/l", "../b/../../x", false},
        {"l", "", false},
    };
    for (const LinkCase& c : links) {
        EXPECT_EQ(linkStaysInside(c.path, c.target), c.inside) << c.path << " -> " << c.target;
    }
}

// No entry announces lib/, so the link in it arrives only if unpacking makes the missing parent
// folder.
TEST(PackageUnpack, TakesFilesFoldersAndInnerLinksWithTheirModes) {
    TempFolder folder;
    const fs::path archive = folder / "p.tar.gz";
    ASSERT_TRUE(writeTarGz(archive, {{Kind::Folder, "share/", "", 0755},
                                     tarProgram("drelko", "echo new\n"),
                                     tarFile("share/readme", "read me"),
                                     {Kind::Symlink, "lib/readme", "../share/readme", 0777}}));
    const fs::path into = folder / "into";
    fs::create_directory(into);
    EXPECT_EQ(unpackPackage(archive, into), std::nullopt);
    EXPECT_EQ(fileText(into / "share/readme"), "read me");
    // Reading goes through the link, so this also proves that the stored relative target leads to
    // the unpacked file.
    EXPECT_EQ(fileText(into / "lib/readme"), "read me");
    EXPECT_NE(fs::status(into / "drelko").permissions() & fs::perms::owner_exec, fs::perms::none);
}

// The target lies two levels below the temporary folder, so an entry that climbs out lands where
// the test can look. From versions/into, both "../escaped" and "a/../../escaped" would become
// versions/escaped, and so would "up/escaped" once "up" pointed to "..".
TEST(PackageUnpack, RefusesArchivesWhoseEntriesLeaveTheFolder) {
    struct Case {
        const char* name;
        std::vector<TarEntry> entries;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"absolute path", {tarFile("/tmp/drelko-escape-abs", "x")}, "leaves its folder"},
        {"dot-dot", {tarFile("../escaped", "x")}, "leaves its folder"},
        {"dot-dot inside", {tarFile("a/../../escaped", "x")}, "leaves its folder"},
        {"link to an absolute path", {{Kind::Symlink, "etc", "/etc", 0777}}, "points outside"},
        {"link up and out",
         {{Kind::Symlink, "up", "..", 0777}, tarFile("up/escaped", "x")},
         "points outside"},
        {"hard link", {tarFile("a", "x"), {Kind::HardLink, "b", "a", 0644}}, "hard link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps one case's files from being taken for another's.
        TempFolder folder;
        const fs::path archive = folder / "p.tar.gz";
        ASSERT_TRUE(writeTarGz(archive, c.entries));
        const fs::path into = folder / "versions" / "into";
        fs::create_directories(into);
        const auto failure = unpackPackage(archive, into);
        ASSERT_TRUE(failure.has_value());
        // Only a telling part of the reason is compared, so the text around it may change, but a
        // refusal on other grounds still fails the case.
        EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
        EXPECT_FALSE(fs::exists(folder / "versions" / "escaped"));
        EXPECT_FALSE(fs::exists(folder / "escaped"));
        EXPECT_FALSE(fs::exists("/tmp/drelko-escape-abs"));
    }
}

// An installation in the versioned layout, running version 0.3.0.
class VersionedInstall : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own installation.
    // The root sits two levels down in the temporary folder, which leaves room to notice files
    // written above it.
    void SetUp() override {
        root_ = folder_ / "lib" / "drelko";
        drelko::testing::installRunningVersion(root_, "old");
    }

    // Looks the layout up anew at each call, so it reflects the `current` link of that moment.
    // When none is found, the reason is recorded first, and then std::get throws, which ends the
    // test.
    InstallLayout layout() {
        const auto found = layoutOf(root_ / "versions/0.3.0/drelko");
        if (const auto* why = std::get_if<std::string>(&found)) ADD_FAILURE() << *why;
        return std::get<InstallLayout>(found);
    }

    // What the installation holds besides the versions: leftovers of a switch or an unpacking.
    std::vector<std::string> strays() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_)) {
            const auto name = entry.path().filename().string();
            if (name != "versions" && name != "current") names.push_back(name);
        }
        for (const auto& entry : fs::directory_iterator(root_ / "versions")) {
            const auto name = entry.path().filename().string();
            // Plain names here are version folders and expected; only names with a leading dot
            // count as leftovers.
            if (name.starts_with(".")) names.push_back("versions/" + name);
        }
        return names;
    }

    TempFolder folder_;
    fs::path root_;
};

TEST_F(VersionedInstall, FindsTheLayoutOnlyWhereTheCurrentLinkLeadsToTheProgram) {
    // The layout reports its root with links resolved, so the expected path has to be resolved
    // too, in case the temporary folder is itself reached through a link.
    EXPECT_EQ(layout().root, fs::canonical(root_));

    // A program run from its build folder.
    writeFile(folder_ / "drelko", "#!/bin/sh\n");
    const auto loose = layoutOf(folder_ / "drelko");
    ASSERT_TRUE(std::holds_alternative<std::string>(loose));
    EXPECT_NE(std::get<std::string>(loose).find("cannot update itself"), std::string::npos);

    // A version folder that is not the one in use.
    fs::create_directories(root_ / "versions" / "0.2.0");
    writeFile(root_ / "versions/0.2.0/drelko", "#!/bin/sh\n");
    // The program exists and sits in a well-formed version folder, but `current` leads to 0.3.0,
    // and that alone must rule it out.
    EXPECT_TRUE(std::holds_alternative<std::string>(layoutOf(root_ / "versions/0.2.0/drelko")));
}

TEST_F(VersionedInstall, SwitchesToTheNewVersionBesideTheOld) {
    const fs::path archive = folder_ / "drelko-0.4.0.tar.gz";
    ASSERT_TRUE(writeTarGz(archive, {tarProgram("drelko", "echo new\n"), tarFile("notes", "n")}));
    const auto installed = installVersion(layout(), archive, "0.4.0");
    // The result holds either the new program's path or the reason for failure. The streamed
    // std::get runs only when the assertion fails, which is when the string is there;
    // strays().front() below relies on the same rule, as the list is normally empty.
    ASSERT_TRUE(std::holds_alternative<fs::path>(installed)) << std::get<std::string>(installed);
    EXPECT_EQ(std::get<fs::path>(installed), fs::canonical(root_) / "versions/0.4.0/drelko");
    // read_symlink gives the link's stored text, so this pins the target as relative to the root.
    EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/0.4.0");
    EXPECT_EQ(fileText(root_ / "current/notes"), "n");
    EXPECT_EQ(runProgram({(root_ / "current/drelko").string()}).out, "new\n");
    // The old version stays where it was, for the process still running it.
    EXPECT_EQ(fileText(root_ / "versions/0.3.0/drelko"), "#!/bin/sh\necho old\n");
    EXPECT_TRUE(strays().empty()) << strays().front();
}

TEST_F(VersionedInstall, AFailureLeavesTheRunningVersionInUse) {
    struct Case {
        const char* name;
        std::vector<TarEntry> entries;  // none: a file that is no archive at all
        const char* version;
        const char* reason;
    };
    // In the first case a good program comes before the bad entry, so something may already be
    // unpacked when the refusal comes and has to be cleared away. A missing program and one
    // without its executable bit share one reason. The last two cases carry a usable archive and
    // fail on the version alone.
    const std::vector<Case> cases = {
        {"entry leaving the folder",
         {tarProgram("drelko", "echo new\n"), tarFile("../../escaped", "x")},
         "0.4.0",
         "leaves its folder"},
        {"no program", {tarFile("readme", "x")}, "0.4.0", "no executable"},
        {"program not executable", {tarFile("drelko", "x")}, "0.4.0", "no executable"},
        {"not an archive", {}, "0.4.0", "not a readable archive"},
        {"version naming a path", {tarProgram("drelko", "")}, "../../0.4.0", "not a semantic"},
        {"the running version", {tarProgram("drelko", "")}, "0.3.0", "the one running"},
    };
    // All cases share one installation, so each must leave 0.3.0 running for the next; the checks
    // at the end of the loop establish that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path archive = folder_ / "package";
        if (c.entries.empty()) {
            writeFile(archive, "plain text, not a tar file");
        } else {
            ASSERT_TRUE(writeTarGz(archive, c.entries));
        }
        const auto installed = installVersion(layout(), archive, c.version);
        ASSERT_TRUE(std::holds_alternative<std::string>(installed));
        EXPECT_NE(std::get<std::string>(installed).find(c.reason), std::string::npos)
            << std::get<std::string>(installed);
        EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/0.3.0");
        EXPECT_FALSE(fs::exists(root_ / "versions/0.4.0"));
        // "../../escaped" is looked for both in the root and in the temporary folder above it,
        // since where it would land depends on how deep the unpacking folder lies.
        EXPECT_FALSE(fs::exists(folder_ / "escaped"));
        EXPECT_FALSE(fs::exists(root_ / "escaped"));
        EXPECT_TRUE(strays().empty()) << strays().front();
        // Running the program shows that the link still leads to a working 0.3.0, beyond having
        // the right text.
        EXPECT_EQ(runProgram({(root_ / "current/drelko").string()}).out, "old\n");
    }
}

}  // namespace
