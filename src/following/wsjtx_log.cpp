/*
 * Supplies WSJT-X's own log path only when no log is named, so named logs never depend on finding
 * the user's data folder.
 */
#include "following/wsjtx_log.h"

#include "files/files.h"

namespace adif2tabulon {

std::string WsjtxLogPath() {
  constexpr char kSeparator = files::kFolderSeparator;
  return files::UserDataFolder() + kSeparator + "WSJT-X" + kSeparator + "wsjtx_log.adi";
}

std::vector<std::string> LogsToFollow(std::vector<std::string> named) {
  if (named.empty()) named.push_back(WsjtxLogPath());
  return named;
}

}  // namespace adif2tabulon
