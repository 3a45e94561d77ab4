#pragma once

// What the system itself says, on the platform the tests run on.

#include <string>

#include "files/files.h"

namespace adif2tabulon::testing {

// What the work folder ends in.
inline const std::string kSeparator(1, files::kFolderSeparator);

// The system's descriptions ending "Cannot create file" messages, in English. On Windows these
// are FormatMessageW's texts as Wine words them in English, which the Wine wrapper sets whatever
// the caller's language; Windows itself words them differently ("The system cannot find the
// path specified.") and in its user's language.
#ifdef _WIN32
inline const std::string kNoSuchFolder = "Path not found.";
inline const std::string kNameIsAFolder = "Access denied.";
inline const std::string kAccessDenied = "Access denied.";
inline const std::string kSharingViolation = "Sharing violation.";
#else
inline const std::string kNoSuchFolder = "No such file or directory.";
inline const std::string kNameIsAFolder = "Is a directory.";
inline const std::string kAccessDenied = "Permission denied.";
#endif

}  // namespace adif2tabulon::testing
