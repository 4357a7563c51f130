#pragma once

// The real minisign command, run in a test's temporary folder: key pairs made for the test alone
// and signatures made the way a release is signed.
#include <glib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace drelko::testing {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it could not start or did not exit
    std::string out;
    std::string err;
};

// Runs a program found on the PATH with exactly these arguments (no shell).
inline ProgramRun runProgram(const std::vector<std::string>& args,
                             const std::filesystem::path& folder = {}) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint wait = 0;
    const std::string dir = folder.string();
    if (g_spawn_sync(dir.empty() ? nullptr : dir.c_str(), argv.data(), nullptr, G_SPAWN_SEARCH_PATH,
                     nullptr, nullptr, &out, &err, &wait, nullptr)) {
        run.status = g_spawn_check_wait_status(wait, nullptr) ? 0
                     : WIFEXITED(wait)                        ? WEXITSTATUS(wait)
                                                              : -1;
    }
    run.out = out ? out : "";
    run.err = err ? err : "";
    g_free(out);
    g_free(err);
    return run;
}

inline bool haveMinisign() {
    gchar* found = g_find_program_in_path("minisign");
    const bool have = found != nullptr;
    g_free(found);
    return have;
}

inline std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A minisign key pair without a password: <name>.pub and <name>.key in `folder`.
struct KeyPair {
    std::filesystem::path publicKey;
    std::filesystem::path secretKey;
};

inline KeyPair makeKeyPair(const std::filesystem::path& folder, const std::string& name) {
    KeyPair pair{folder / (name + ".pub"), folder / (name + ".key")};
    runProgram(
        {"minisign", "-G", "-W", "-p", pair.publicKey.string(), "-s", pair.secretKey.string()});
    return pair;
}

// Signs `file` into `file`.minisig (prehashed unless `legacy`); the signature file's path.
inline std::filesystem::path sign(const std::filesystem::path& file, const KeyPair& key,
                                  bool legacy = false,
                                  const std::string& trusted = "drelko release") {
    const std::filesystem::path signature = file.string() + ".minisig";
    std::vector<std::string> args{"minisign", "-S",          "-s", key.secretKey.string(),
                                  "-m",       file.string(), "-x", signature.string(),
                                  "-t",       trusted};
    if (legacy) args.insert(args.begin() + 2, "-l");
    runProgram(args);
    return signature;
}

// Whether minisign itself accepts the signature for the file.
inline bool minisignAccepts(const std::filesystem::path& file,
                            const std::filesystem::path& signature, const KeyPair& key) {
    return runProgram({"minisign", "-V", "-q", "-p", key.publicKey.string(), "-m", file.string(),
                       "-x", signature.string()})
               .status == 0;
}

// The Base64 of a text, as the manifest and the build setting carry files.
inline std::string base64(const std::string& text) {
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
    std::string out(encoded);
    g_free(encoded);
    return out;
}

}  // namespace drelko::testing
