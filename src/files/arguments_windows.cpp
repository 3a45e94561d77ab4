/*
 * Has the system split the process's own command line into UTF-16 arguments and hands each on as
 * UTF-8, in order.
 */
#include "files/arguments_windows.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>
#include <system_error>

#include "files/utf16_windows.h"

namespace adif2tabulon::files {

std::vector<std::string> CommandLineArguments() {
  int count = 0;
  // One LocalFree frees the array and its strings together, also when a conversion below throws.
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (arguments == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "The program's arguments could not be read");
  }
  std::vector<std::string> utf8;
  for (int i = 0; i < count; ++i) utf8.push_back(Utf8(arguments.get()[i]));
  return utf8;
}

}  // namespace adif2tabulon::files
