#include "logfiles/io_error.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace adif2tabulon {

IoError IoErrorFor(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
      return IoError("File not found");
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return IoError("Invalid filename");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return IoError("File access denied");
    case ENOSPC:
    case EDQUOT:
      return IoError("Disk full");
    default:
      return IoError("I/O error " + std::to_string(errorNumber));
  }
}

IoError CannotCreateFileError(std::string_view path, int errorNumber) {
  return IoError("Cannot create file \"" + std::string(path) + "\". " + std::strerror(errorNumber));
}

}  // namespace adif2tabulon
