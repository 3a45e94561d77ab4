/*
 * Words a system file error as an IoError: four kinds get a fixed text, the rest show the system's
 * number. IoErrorFor leaves the path out of the message, so its cause is that same message.
 */
#include "files/io_error.h"

#include <string>
#include <utility>

namespace adif2tabulon {

IoError IoErrorFor(const files::SystemError& error, std::string path) {
  switch (error.Kind()) {
    case files::Failure::kNotFound:
      return IoError("File not found", std::move(path));
    case files::Failure::kInvalidName:
      return IoError("Invalid filename", std::move(path));
    case files::Failure::kAccessDenied:
      return IoError("File access denied", std::move(path));
    case files::Failure::kDiskFull:
      return IoError("Disk full", std::move(path));
    case files::Failure::kNameTaken:
    case files::Failure::kOther:
      break;
  }
  return IoError("I/O error " + std::to_string(error.Number()), std::move(path));
}

IoError CannotCreateFileError(const std::string& path, const files::SystemError& error) {
  // Gives the cause separately: this message holds the path, and Cause() must not.
  return IoError("Cannot create file \"" + path + "\". " + error.what(), path, error.what());
}

}  // namespace adif2tabulon
