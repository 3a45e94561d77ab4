#pragma once

// Windows only. Text is UTF-8 inside the program and UTF-16 in the system's wide calls; these
// convert at that edge, for the file layer and for the programs' own calls into Windows.

#include <string>
#include <string_view>

namespace adif2tabulon::files {

// Throws SystemError (ERROR_INVALID_NAME) when `utf8` is not UTF-8: such bytes name no file.
std::wstring Utf16(std::string_view utf8);
// Throws SystemError when the system cannot convert `utf16`.
std::string Utf8(std::wstring_view utf16);

}  // namespace adif2tabulon::files
