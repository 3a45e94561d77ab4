#pragma once

#include <string>

namespace adif2tabulon {

// The Expat that reads ADX logs, as the programs' --version names it: its version as the library
// itself says at run time, and the Debian package the build took it from where the build knows
// it, as "Expat 2.5.0 (built with Debian's 2.5.0-1+deb12u2)".
std::string ExpatVersion();

}  // namespace adif2tabulon
