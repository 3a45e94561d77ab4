#pragma once

#include <string_view>

#include "conversion/errors.h"

namespace adif2tabulon {

// A file that could not be opened, read, created or written.
class IoError : public Error {
 public:
  using Error::Error;
};

// "File not found", "Invalid filename", "File access denied", "Disk full", or "I/O error N"
// with the system's error number for any other cause.
IoError IoErrorFor(int errorNumber);

// "Cannot create file "PATH". " followed by the system's description of the cause.
IoError CannotCreateFileError(std::string_view path, int errorNumber);

}  // namespace adif2tabulon
