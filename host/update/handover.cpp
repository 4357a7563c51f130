/*
 * Starts the program named in the handover: as a separate process on Windows, and in place of this
 * one elsewhere.
 */
#include "host/update/handover.hpp"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace drelko::host::update {

std::optional<std::string> handOver(const Handover& handover,
                                    const std::vector<std::string>& args) {
    const std::string program = handover.program.string();
#ifdef _WIN32
    const char* argv[] = {program.c_str(), kInstallerPassiveSwitch, nullptr};
    if (_spawnv(_P_NOWAIT, program.c_str(), argv) == -1) {
        return "the installer could not start: " + std::string(std::strerror(errno));
    }
    return std::nullopt;
#else
    std::vector<std::string> own = args;
    // The program's path takes the first slot, so an empty list needs one added.
    if (own.empty()) own.emplace_back();
    own.front() = program;
    // These pointers lead into own, which must not change before execv.
    std::vector<char*> argv;
    for (std::string& arg : own) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // A successful execv does not return, so this line is reached only on failure.
    return "the new version could not start: " + std::string(std::strerror(errno));
#endif
}

}  // namespace drelko::host::update
