#pragma once

// Windows only. The command line as the programs read it: `argv` and the narrow calls hold it in
// the ANSI code page, which loses every character outside it, so it is read as typed, in UTF-16,
// and handed on in UTF-8.

#include <string>
#include <vector>

namespace adif2tabulon::files {

// The program's arguments as typed, in UTF-8, its own name first, as in `argv`. Throws
// std::system_error when the system cannot split the command line, SystemError when it cannot
// convert an argument.
std::vector<std::string> CommandLineArguments();

}  // namespace adif2tabulon::files
