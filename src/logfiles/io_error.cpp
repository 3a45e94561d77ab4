/*
 * Turns system file errors into IoError messages, returned for the caller to throw.
 */
#include "logfiles/io_error.h"

#include <string>

namespace adif2tabulon {

IoError IoErrorFor(const files::SystemError& error) {
  switch (error.Kind()) {
    case files::Failure::kNotFound:
      return IoError("File not found");
    case files::Failure::kInvalidName:
      return IoError("Invalid filename");
    case files::Failure::kAccessDenied:
      return IoError("File access denied");
    case files::Failure::kDiskFull:
      return IoError("Disk full");
    // A taken name has no wording of its own, so it leaves the switch and is reported by number,
    // as error 5 would read "I/O error 5".
    case files::Failure::kNameTaken:
    case files::Failure::kOther:
      break;
  }
  return IoError("I/O error " + std::to_string(error.Number()));
}

IoError CannotCreateFileError(std::string_view path, const files::SystemError& error) {
  return IoError("Cannot create file \"" + std::string(path) + "\". " + error.what());
}

}  // namespace adif2tabulon
