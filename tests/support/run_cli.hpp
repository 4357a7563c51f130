#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace drelko::testing {

struct CliResult {
    int status = -1;
    std::vector<std::string> lines;  // standard output, one entry a line
};

// Runs drelko-cli (its path comes from $DRELKO_CLI, set by CTest) with the arguments as one
// shell-quoted string, feeding `input` on standard input.
inline CliResult runCli(const std::string& args, const std::string& input = "") {
    const char* cli = std::getenv("DRELKO_CLI");
    CliResult result;
    if (!cli) return result;
    char inPath[] = "/tmp/drelko-cli-in-XXXXXX";
    const int fd = mkstemp(inPath);
    if (fd < 0) return result;
    {
        std::ofstream in(inPath);
        in << input;
    }
    const std::string command = std::string(cli) + " " + args + " < " + inPath + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string line;
        char buf[4096];
        while (fgets(buf, sizeof buf, pipe)) {
            line += buf;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                result.lines.push_back(line);
                line.clear();
            }
        }
        if (!line.empty()) result.lines.push_back(line);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(fd);
    std::remove(inPath);
    return result;
}

}  // namespace drelko::testing
