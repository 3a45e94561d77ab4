#pragma once

#include <string>
#include <utility>

#include "files/files.h"
#include "record/errors.h"

namespace adif2tabulon {

// A file that could not be opened, read, created or written.
class IoError : public Error {
 public:
  explicit IoError(const std::string& message, std::string path = {}, std::string cause = {})
      : Error(message),
        path_(std::move(path)),
        cause_(cause.empty() ? message : std::move(cause)) {}

  // The file that failed, when whoever threw the error knew it; empty otherwise.
  const std::string& Path() const { return path_; }
  // Why, without the file's path: for a line that names the file in its own way.
  const std::string& Cause() const { return cause_; }

 private:
  std::string path_;
  std::string cause_;
};

// "File not found", "Invalid filename", "File access denied", "Disk full", or "I/O error N"
// with the system's error number for any other cause; about the file `path`, if given.
IoError IoErrorFor(const files::SystemError& error, std::string path = {});

// "Cannot create file "PATH". " followed by the system's description of the cause.
IoError CannotCreateFileError(const std::string& path, const files::SystemError& error);

}  // namespace adif2tabulon
