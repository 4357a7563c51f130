/*
 * Unpacks a tar package into an existing folder, judging each entry before anything of it is
 * written. A libarchive reader walks the archive while a disk writer creates the files, and the
 * two take turns on an entry: header, data blocks, finish. Names go through staysInside and link
 * targets through linkStaysInside, both of which work on the text alone. The first problem ends
 * the run with a message, and what was written until then stays in the folder.
 */
#include "host/update/package_unpack.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <vector>

namespace drelko::host::update {
namespace {

// archive_read_free also closes an archive that is still open, which the early returns rely on.
struct ReadFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReadFree>;
using Writer = std::unique_ptr<archive, WriteFree>;

// Empty parts are kept: "a//b" gives "a", "" and "b", so the callers can refuse or skip them. An
// empty path gives one empty part.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        path.remove_prefix(slash + 1);
    }
}

std::string errorOf(archive* a, std::string_view what) {
    // libarchive may have no text for an error, and a string cannot be built from null.
    const char* message = archive_error_string(a);
    return std::string(what) + (message ? std::string(": ") + message : std::string());
}

}  // namespace

bool staysInside(std::string_view entryPath) {
    // Archivers often write folders as "name/" and the top as "./": both are harmless.
    if (entryPath.starts_with("./")) entryPath.remove_prefix(2);
    if (entryPath.ends_with('/')) entryPath.remove_suffix(1);
    if (entryPath.empty() || entryPath.front() == '/') return false;
    // Windows takes a backslash as a separator, while the split below knows only '/': "a\..\b"
    // would count as a single segment.
    if (entryPath.find('\\') != std::string_view::npos) return false;
    for (const auto segment : segments(entryPath)) {
        if (segment.empty() || segment == "." || segment == "..") return false;
    }
    return true;
}

bool linkStaysInside(std::string_view entryPath, std::string_view target) {
    if (!staysInside(entryPath) || target.empty() || target.front() == '/') return false;
    if (entryPath.starts_with("./")) entryPath.remove_prefix(2);
    // Depth of the folder the link sits in, walked along the target's segments.
    auto depth = static_cast<std::ptrdiff_t>(segments(entryPath).size()) - 1;
    for (const auto segment : segments(target)) {
        if (segment.empty() || segment == ".") continue;
        // For the link "lib/a.so" the depth starts at 1: the target "../b" goes to 0 and 1 and
        // passes, while "../../b" goes to 0 and -1 and fails.
        depth += segment == ".." ? -1 : 1;
        // Tested at each step, because "../../x/y" from depth 1 drops to -1 and still ends at 1.
        if (depth < 0) return false;
    }
    return true;
}

std::optional<std::string> unpackPackage(const std::filesystem::path& archivePath,
                                         const std::filesystem::path& into,
                                         const UnpackLimits& limits) {
    const Reader reader(archive_read_new());
    const Writer writer(archive_write_disk_new());
    if (!reader || !writer) return "cannot start the unpacker";
    archive_read_support_format_tar(reader.get());
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_filter_xz(reader.get());
    // libarchive's own guards as well as ours: no "..", nothing written through a link. Every
    // entry is given an absolute destination, so absolute paths cannot be refused there; the
    // folder is made canonical, so the only links on the way are the package's own.
    archive_write_disk_set_options(
        writer.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                          ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_NO_OVERWRITE);
    // canonical fails on a missing path, so the folder must exist before the call.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::canonical(into, ec);
    if (ec) return "cannot unpack into " + into.string() + ": " + ec.message();
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK) {
        return errorOf(reader.get(), "the package is not a readable archive");
    }
    std::uintmax_t written = 0;
    std::size_t entries = 0;
    archive_entry* entry = nullptr;
    while (true) {
        const int next = archive_read_next_header(reader.get(), &entry);
        if (next == ARCHIVE_EOF) break;
        if (next != ARCHIVE_OK) return errorOf(reader.get(), "the package is damaged");
        if (++entries > limits.maxEntries) return "the package holds too many files";
        const char* rawPath = archive_entry_pathname(entry);
        const std::string path = rawPath ? rawPath : "";
        // The archive's top folder is the destination itself, already there. staysInside would
        // refuse it, as "./" leaves an empty name.
        if (path == "./" || path == ".") continue;
        if (!staysInside(path)) return "the package's entry \"" + path + "\" leaves its folder";
        // The file type does not show a hard link, so it is asked for separately.
        if (archive_entry_hardlink(entry) != nullptr) {
            return "the package's entry \"" + path + "\" is a hard link";
        }
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            if (!linkStaysInside(path, target ? target : "")) {
                return "the package's link \"" + path + "\" points outside its folder";
            }
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return "the package's entry \"" + path + "\" is neither a file nor a folder";
        }
        if (type == AE_IFREG) {
            // The declared size is added before any of the entry's data is written. A negative
            // size counts as 0, since the cast alone would turn -1 into an enormous number.
            written +=
                static_cast<std::uintmax_t>(std::max<la_int64_t>(0, archive_entry_size(entry)));
            if (written > limits.maxBytes) return "the package unpacks to too many bytes";
        }
        // An absolute path on the right would replace base altogether; staysInside has already
        // refused those.
        const std::string destination = (base / path).string();
        archive_entry_set_pathname(entry, destination.c_str());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
            return errorOf(writer.get(), "cannot unpack \"" + path + "\"");
        }
        if (type == AE_IFREG) {
            const void* block = nullptr;
            std::size_t size = 0;
            // Each block comes with its offset because a sparse file has gaps. The block belongs
            // to the reader and is valid only until the next read.
            la_int64_t offset = 0;
            int read = ARCHIVE_OK;
            while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) ==
                   ARCHIVE_OK) {
                if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK) {
                    return errorOf(writer.get(), "cannot write \"" + path + "\"");
                }
            }
            // The loop also stops on a read error, and only the end of the data means the file is
            // complete.
            if (read != ARCHIVE_EOF) return errorOf(reader.get(), "the package is damaged");
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            return errorOf(writer.get(), "cannot finish \"" + path + "\"");
        }
    }
    if (entries == 0) return "the package is empty";
    // libarchive puts off some folder attributes, such as permissions, until the close, so this
    // result matters as well.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        return errorOf(writer.get(), "cannot finish unpacking");
    }
    return std::nullopt;
}

}  // namespace drelko::host::update
