#include "following/wsjtx_log.h"

#include "files/files.h"

namespace adif2tabulon {

std::string WsjtxLogPath() {
  constexpr char kSeparator = files::kFolderSeparator;
  return files::UserDataFolder() + kSeparator + "WSJT-X" + kSeparator + "wsjtx_log.adi";
}

}  // namespace adif2tabulon
