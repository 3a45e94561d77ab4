#pragma once

#include <windows.h>

#include <system_error>

namespace adif2tabulon {

// Raises the calling thread's last Windows error, with `what` saying what failed.
[[noreturn]] inline void ThrowLastError(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

}  // namespace adif2tabulon
