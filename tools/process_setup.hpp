#pragma once

#include <string>
#include <vector>

namespace drelko::tools {

// The program's arguments as UTF-8, the program's name first. On Windows they are read again
// from the UTF-16 command line, since argv holds them in the ANSI code page.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Standard input and output carry bytes as written, so that every system prints the same JSON
// lines (Windows would otherwise turn each "\n" into "\r\n").
void useBinaryStandardStreams();

}  // namespace drelko::tools
