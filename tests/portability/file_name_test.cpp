// drelko-cli reads a calendar file named on its command line. Names are UTF-8 text on every
// system; on Windows they must reach the file system as UTF-16, not through the ANSI code page,
// or a folder or file named beyond ASCII cannot be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "hub/built_in_calendar.hpp"
#include "hub/json_text.hpp"
#include "hub/season_file.hpp"
#include "tools/regular_file.hpp"

namespace drelko::tools {
namespace {

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path fromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A fresh folder named beyond ASCII under the system's temporary folder, removed at the end.
class UnicodeFolder {
  public:
    UnicodeFolder() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ =
            std::filesystem::temp_directory_path() /
            fromUtf8("drelko-\xC4\x8D\xC3\xA9\xE5\xAD\xA3\xE7\xAF\x80-" + std::to_string(stamp));
        std::filesystem::create_directories(path_);
    }
    ~UnicodeFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    UnicodeFolder(const UnicodeFolder&) = delete;
    UnicodeFolder& operator=(const UnicodeFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// "Kalender-Ω-季節.json": Latin, Greek and CJK, none of them in one ANSI code page.
const std::string kFileName = "Kalender-\xCE\xA9-\xE5\xAD\xA3\xE7\xAF\x80.json";

TEST(FileName, ACalendarNamedBeyondAsciiIsReadByItsUtf8Name) {
    const UnicodeFolder folder;
    const std::filesystem::path file = folder.path() / fromUtf8(kFileName);
    const std::string text = hub::builtInCalendarJson().dump();
    writeFile(file, text);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));

    // The folder lists the file under the very name it was given.
    int listed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(utf8(entry.path().filename()), kFileName);
        ++listed;
    }
    EXPECT_EQ(listed, 1);

    const auto read = readRegularFile(utf8(file), hub::kMaxJsonBytes + 1);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, text);
    const auto document = hub::readJson(*read);
    ASSERT_TRUE(document.has_value());
    const auto calendar = hub::parseSeasonFile(*document);
    ASSERT_TRUE(calendar.has_value());
    EXPECT_EQ(calendar->seasons.size(), hub::builtInCalendar().seasons.size());
}

TEST(FileName, ReadingStopsAtTheLimit) {
    const UnicodeFolder folder;
    const std::filesystem::path file = folder.path() / fromUtf8(kFileName);
    writeFile(file, std::string(5000, 'x') + "end");
    const auto read = readRegularFile(utf8(file), 4096);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, std::string(4096, 'x'));
    const auto whole = readRegularFile(utf8(file), 10000);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), 5003U);
}

TEST(FileName, AFolderOrAMissingFileIsNoFileToRead) {
    const UnicodeFolder folder;
    EXPECT_FALSE(readRegularFile(utf8(folder.path()), 100).has_value());
    EXPECT_FALSE(readRegularFile(utf8(folder.path() / fromUtf8(kFileName)), 100).has_value());
}

// Bytes are read as written: no line-end translation on any system.
TEST(FileName, LineEndsAndZeroBytesComeBackUnchanged) {
    const UnicodeFolder folder;
    const std::filesystem::path file = folder.path() / fromUtf8(kFileName);
    const std::string text(
        "a\r\nb\nc\x1A"
        "d\0e",
        10);
    writeFile(file, text);
    const auto read = readRegularFile(utf8(file), 100);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, text);
}

}  // namespace
}  // namespace drelko::tools
