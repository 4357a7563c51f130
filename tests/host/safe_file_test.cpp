/*
 * Checks reading and replacing files at names where something unexpected may already sit, such as
 * a folder, a pipe or a link. Each case plants one such thing in a fresh temporary folder beside a
 * "victim" file, then calls readRegularFile or replaceFile on that name. Reads must refuse
 * whatever is not a regular file within the limit, and replacing must leave the victim's text
 * unchanged even when a link points to it.
 */
#include "host/app/safe_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.hpp"

namespace drelko::host {
namespace {

using drelko::testing::TempFolder;
namespace fs = std::filesystem;

std::vector<std::byte> bytesOf(const std::string& text) {
    std::vector<std::byte> out(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<std::byte>(text[i]);
    return out;
}

// Follows links, and gives empty text when the file cannot be opened.
std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // text can be read back right away.
    std::ofstream(file, std::ios::binary) << text;
}

// What may sit at a name before the game looks there.
enum class Thing { kNothing, kFile, kLongFile, kFolder, kPipe, kLinkToFile, kLinkToZero };

// The victim matters only for kLinkToFile. A failed ASSERT leaves just this helper, not the test
// that called it.
void plant(Thing thing, const fs::path& at, const fs::path& victim) {
    switch (thing) {
        case Thing::kNothing:
            break;
        case Thing::kFile:
            // Exactly 16 bytes, the limit the reading test passes; kLongFile has 17, so the two
            // stand on either side of the boundary.
            writeText(at, "sixteen bytes!!!");
            break;
        case Thing::kLongFile:
            writeText(at, std::string(17, 'x'));
            break;
        case Thing::kFolder:
            fs::create_directory(at);
            break;
        case Thing::kPipe:
            ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
            break;
        case Thing::kLinkToFile:
            fs::create_symlink(victim, at);
            break;
        case Thing::kLinkToZero:
            fs::create_symlink("/dev/zero", at);
            break;
    }
}

TEST(SafeFile, ReadsOnlyARegularFileWithinTheLimit) {
    struct Case {
        const char* name;
        Thing thing;
        bool read;
    };
    const Case cases[] = {
        {"regular file at the limit", Thing::kFile, true},
        {"regular file one byte over the limit", Thing::kLongFile, false},
        {"nothing there", Thing::kNothing, false},
        {"a folder", Thing::kFolder, false},
        {"a pipe nobody writes to", Thing::kPipe, false},  // would wait forever
        {"a link to a regular file", Thing::kLinkToFile, false},
        {"a link to an endless device", Thing::kLinkToZero, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const auto victim = tmp / "victim";
        writeText(victim, "someone's document");
        const auto path = tmp / "face.ttf";
        plant(c.thing, path, victim);
        const auto got = readRegularFile(path, 16);
        // An ASSERT, so that the result is not dereferenced below when a read that should have
        // succeeded gave nothing.
        ASSERT_EQ(got.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*got, bytesOf("sixteen bytes!!!"));
        }
    }
}

TEST(SafeFile, ReadsAnEmptyFile) {
    TempFolder tmp;
    writeText(tmp / "empty", "");
    // An empty file gives an empty list of bytes, which is distinct from the missing value that
    // marks a failed read.
    EXPECT_EQ(readRegularFile(tmp / "empty", 16), std::vector<std::byte>{});
}

// Anything but a folder gives way to a new regular file.
TEST(SafeFile, ReplacesWhateverIsAtTheNameNeverWritingThroughIt) {
    struct Case {
        const char* name;
        Thing thing;
        bool replaced;
    };
    const Case cases[] = {
        {"nothing there", Thing::kNothing, true},
        {"a regular file", Thing::kFile, true},
        {"a pipe", Thing::kPipe, true},
        {"a link to someone's document", Thing::kLinkToFile, true},
        {"a link to a device", Thing::kLinkToZero, true},
        {"a folder", Thing::kFolder, false},
    };
    const auto content = bytesOf("the packaged face");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const auto victim = tmp / "victim";
        writeText(victim, "someone's document");
        const auto path = tmp / "face.ttf";
        plant(c.thing, path, victim);
        // A link where an older version put its temporary copy.
        fs::create_symlink(victim, tmp / ("face.ttf.tmp-" + std::to_string(getpid())));

        EXPECT_EQ(replaceFile(path, content), c.replaced);
        // Writing through either link, the planted one or the one at the temporary name, would
        // have changed this text.
        EXPECT_EQ(textOf(victim), "someone's document");
        if (c.replaced) {
            // symlink_status looks at the name itself without following it, so a link left in
            // place would fail here even if it led to a regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_EQ(textOf(path), "the packaged face");
        } else {
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(path)));
        }
        // Nothing but what was planted, the victim and the result is left in the folder.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp.path())) {
            names.push_back(e.path().filename().string());
        }
        // Folder iteration has no fixed order, so the names are sorted before comparing.
        std::sort(names.begin(), names.end());
        // The same three names are expected in every case, the refused folder included: the link
        // at the temporary name stays, and no other working copy remains after success or failure.
        EXPECT_EQ(names, (std::vector<std::string>{
                             "face.ttf", "face.ttf.tmp-" + std::to_string(getpid()), "victim"}));
    }
}

TEST(SafeFile, ReplaceInAFolderThatDoesNotExistFails) {
    TempFolder tmp;
    EXPECT_FALSE(replaceFile(tmp / "missing" / "face.ttf", bytesOf("x")));
    // The missing parent must not be created as a side effect of the failed call.
    EXPECT_FALSE(fs::exists(tmp / "missing"));
}

}  // namespace
}  // namespace drelko::host
