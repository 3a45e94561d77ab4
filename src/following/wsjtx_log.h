#pragma once

#include <string>

namespace adif2tabulon {

// WSJT-X's own log where WSJT-X keeps it for the user, the log followed when none is named:
// WSJT-X/wsjtx_log.adi in the user's data folder (%LOCALAPPDATA% on Windows,
// $XDG_DATA_HOME or ~/.local/share on Linux). Throws Error when the system does not say where
// that folder is.
std::string WsjtxLogPath();

}  // namespace adif2tabulon
