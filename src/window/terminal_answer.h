#pragma once

// What the window program answers at a terminal, as the command line does, without opening its
// window or needing a desktop.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adif2tabulon {

// The text to print for `arguments` (those after the program's name) when they ask for the usage
// or the version, which `version` names; nullopt when the window is to open.
std::optional<std::string> TerminalAnswer(const std::vector<std::string>& arguments,
                                          std::string_view version);

}  // namespace adif2tabulon
