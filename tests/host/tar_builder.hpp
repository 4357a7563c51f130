#pragma once

// Gzipped tar archives written entry by entry with libarchive, so that a test can put in them
// what no well-behaved archiver would: absolute paths, "..", links out of the folder.
#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <string>
#include <vector>

namespace drelko::testing {

struct TarEntry {
    enum class Kind { File, Folder, Symlink, HardLink };
    Kind kind = Kind::File;
    std::string path;
    std::string content;  // a file's bytes, or a link's target
    int mode = 0644;
};

inline TarEntry tarFile(std::string path, std::string content, int mode = 0644) {
    return {TarEntry::Kind::File, std::move(path), std::move(content), mode};
}

// An executable shell script standing in for the new version's program.
inline TarEntry tarProgram(std::string path, std::string script) {
    return tarFile(std::move(path), "#!/bin/sh\n" + script, 0755);
}

// Writes the entries, in order, as a gzipped tar file; false when libarchive fails.
inline bool writeTarGz(const std::filesystem::path& file, const std::vector<TarEntry>& entries) {
    archive* out = archive_write_new();
    archive_write_set_format_pax_restricted(out);
    archive_write_add_filter_gzip(out);
    bool ok = archive_write_open_filename(out, file.c_str()) == ARCHIVE_OK;
    for (const TarEntry& e : entries) {
        if (!ok) break;
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.c_str());
        switch (e.kind) {
            case TarEntry::Kind::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
                break;
            case TarEntry::Kind::Folder:
                archive_entry_set_filetype(entry, AE_IFDIR);
                break;
            case TarEntry::Kind::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, e.content.c_str());
                break;
            case TarEntry::Kind::HardLink:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_hardlink(entry, e.content.c_str());
                break;
        }
        archive_entry_set_perm(
            entry, static_cast<mode_t>(e.kind == TarEntry::Kind::Folder ? 0755 : e.mode));
        ok = archive_write_header(out, entry) == ARCHIVE_OK;
        if (ok && e.kind == TarEntry::Kind::File && !e.content.empty()) {
            ok = archive_write_data(out, e.content.data(), e.content.size()) ==
                 static_cast<la_ssize_t>(e.content.size());
        }
        archive_entry_free(entry);
    }
    ok = archive_write_close(out) == ARCHIVE_OK && ok;
    archive_write_free(out);
    return ok;
}

}  // namespace drelko::testing
