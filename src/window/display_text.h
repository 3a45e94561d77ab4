#pragma once

#include <string>
#include <string_view>

namespace adif2tabulon {

inline constexpr char16_t kShownNul = u'\u2400';

// Log bytes as the windows show them: as UTF-8 when they are valid UTF-8, else as Windows-1252,
// the code page older logging programs write. The files keep the bytes exactly. UTF-16 is what
// both QString and the wide Windows calls take without another conversion. A NUL byte shows as
// the symbol for NUL (U+2400).
std::u16string ForDisplay(std::string_view bytes);

// The same, appended to `text`.
void AppendForDisplay(std::string_view bytes, std::u16string& text);

}  // namespace adif2tabulon
