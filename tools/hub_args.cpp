#include "tools/hub_args.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "hub/json_text.hpp"

namespace drelko::tools {

namespace {

// Closes the descriptor it holds when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// The text of a calendar file, or prints why not and returns none. Only regular files are read
// (a directory, a device or a pipe is no calendar, and /dev/zero never ends), and no more than
// one byte past what the JSON reader takes, so an oversized file is named as such.
std::optional<std::string> readCalendarText(const std::string& path, CommandIo io) {
    const auto cannotRead = [&] {
        fail(io, "cannot read '" + path + "'");
        return std::nullopt;
    };
    // Non-blocking, so that opening a pipe with no writer returns at once to be refused.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return cannotRead();
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return cannotRead();

    std::string text(hub::kMaxJsonBytes + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t n = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // /proc/self/mem is a regular file whose reads fail.
            return cannotRead();
        }
        filled += static_cast<std::size_t>(n);
    }
    if (filled > hub::kMaxJsonBytes) {
        fail(io,
             "'" + path + "' is larger than " + std::to_string(hub::kMaxJsonBytes >> 20) + " MiB");
        return std::nullopt;
    }
    text.resize(filled);
    return text;
}

}  // namespace

std::vector<hub::HubSlot> gameSlots() {
    return {{"table", "Tables", "table"}, {"back", "Card backs", "card back"}};
}

std::optional<HubArgs> readHubArgs(std::span<const std::string_view> args, CommandIo io) {
    HubArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--calendar") {
            if (args[i].starts_with("--")) {
                fail(io, "unknown option '" + std::string(args[i]) + "'");
                return std::nullopt;
            }
            out.positional.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            fail(io, "--calendar needs a FILE");
            return std::nullopt;
        }
        const std::string path(args[++i]);
        const auto text = readCalendarText(path, io);
        if (!text) return std::nullopt;
        const auto document = hub::readJson(*text);
        if (!document) {
            fail(io, "'" + path + "' is not JSON");
            return std::nullopt;
        }
        out.calendar = hub::parseSeasonFile(*document);
        if (!out.calendar) {
            fail(io, "'" + path + "' is not a valid season calendar");
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace drelko::tools
