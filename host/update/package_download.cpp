/*
 * Downloads one package over HTTP into a file, in a single blocking call. The request is sent
 * first, and the answer's status and announced length are judged before the file is opened. Then
 * the body is copied in chunks of up to 64 KiB, counted as it goes, and compared with the
 * announced length at the end. A failure returns its text at once, and the owning pointers release
 * the session, message, stream, error and file on every way out.
 */
#include "host/update/package_download.hpp"

#include <libsoup/soup.h>

#include <array>
#include <cstdio>
#include <memory>

#include "host/net/gobject_ref.hpp"
#include "host/net/soup_http_client.hpp"

namespace drelko::host::update {
namespace {

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorRef = std::unique_ptr<GError, ErrorFree>;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileRef = std::unique_ptr<std::FILE, FileClose>;

// Shifting by 20 turns bytes into MiB: 209715200 gives 200.
std::string tooLarge(const DownloadLimits& limits) {
    return "the package is larger than " + std::to_string(limits.maxBytes >> 20) + " MiB";
}

}  // namespace

std::optional<std::string> downloadTo(std::string_view url, const std::filesystem::path& file,
                                      GCancellable* cancellable, const DownloadLimits& limits) {
    const GObjectRef<SoupSession> session(
        soup_session_new_with_options("user-agent", SoupHttpClient::userAgent().c_str(), "timeout",
                                      static_cast<guint>(limits.idle.count()), nullptr));
    const GObjectRef<SoupMessage> message(
        soup_message_new(SOUP_METHOD_GET, std::string(url).c_str()));
    if (!message) return "the package address is not valid";
    // The package must come from the address the manifest named, which the policy checked.
    soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);

    GError* raw = nullptr;
    const GObjectRef<GInputStream> stream(
        soup_session_send(session.get(), message.get(), cancellable, &raw));
    ErrorRef error(raw);
    if (!stream) return "the package could not be fetched: " + std::string(error->message);
    const auto status = soup_message_get_status(message.get());
    // A redirect ends here too, since it is not followed and its status is not 200.
    if (status != SOUP_STATUS_OK) {
        return "the package could not be fetched: status " + std::to_string(status);
    }
    SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());
    // A chunked answer announces no length, so the count in the loop has to hold the limit for
    // those.
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
        static_cast<std::uintmax_t>(soup_message_headers_get_content_length(headers)) >
            limits.maxBytes) {
        return tooLarge(limits);
    }

    const FileRef out(std::fopen(file.c_str(), "wb"));
    if (!out) return "cannot write " + file.string();
    std::array<char, 64 * 1024> chunk{};
    std::uintmax_t total = 0;
    while (true) {
        const gssize got =
            g_input_stream_read(stream.get(), chunk.data(), chunk.size(), cancellable, &raw);
        // error takes ownership of the new value and frees the one before; raw is then cleared
        // because GLib wants an empty GError pointer for each call.
        error.reset(raw);
        raw = nullptr;
        if (got < 0) return "the package download broke off: " + std::string(error->message);
        if (got == 0) break;
        total += static_cast<std::uintmax_t>(got);
        // Tested before the write, so the file never receives more than maxBytes.
        if (total > limits.maxBytes) return tooLarge(limits);
        if (std::fwrite(chunk.data(), 1, static_cast<std::size_t>(got), out.get()) !=
            static_cast<std::size_t>(got)) {
            return "cannot write " + file.string();
        }
    }
    // fwrite may leave bytes in its buffer, so a full disk can show up only here.
    if (std::fflush(out.get()) != 0) return "cannot write " + file.string();
    // A body shorter than it announced is a connection that dropped.
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
        total != static_cast<std::uintmax_t>(soup_message_headers_get_content_length(headers))) {
        return "the package download broke off";
    }
    return std::nullopt;
}

}  // namespace drelko::host::update
