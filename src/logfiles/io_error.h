#pragma once

#include <string_view>

#include "conversion/errors.h"
#include "files/files.h"

namespace adif2tabulon {

// A file that could not be opened, read, created or written.
class IoError : public Error {
 public:
  using Error::Error;
};

// "File not found", "Invalid filename", "File access denied", "Disk full", or "I/O error N"
// with the system's error number for any other cause.
IoError IoErrorFor(const files::SystemError& error);

// "Cannot create file "PATH". " followed by the system's description of the cause.
IoError CannotCreateFileError(std::string_view path, const files::SystemError& error);

}  // namespace adif2tabulon
