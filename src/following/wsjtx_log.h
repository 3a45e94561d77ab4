#pragma once

#include <string>
#include <vector>

namespace adif2tabulon {

// WSJT-X's own log where WSJT-X keeps it for the user, the log followed when none is named:
// WSJT-X/wsjtx_log.adi in the user's data folder (%LOCALAPPDATA% on Windows,
// $XDG_DATA_HOME or ~/.local/share on Linux). Throws Error when the system does not say where
// that folder is.
std::string WsjtxLogPath();

// The logs to follow: those `named`, or WSJT-X's own when none is.
std::vector<std::string> LogsToFollow(std::vector<std::string> named);

}  // namespace adif2tabulon
