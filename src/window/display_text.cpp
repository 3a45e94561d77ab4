#include "window/display_text.h"

#include <algorithm>
#include <array>

#include "conversion/text.h"

namespace adif2tabulon {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; its five unassigned bytes map to the
// control characters of the same value, as Windows itself maps them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendWindows1252(std::string_view bytes, std::u16string& text) {
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    text += (code >= 0x80 && code <= 0x9F) ? kWindows1252High[code - 0x80] : char16_t{code};
  }
}

void AppendCodePoint(char32_t code, std::u16string& text) {
  if (code < 0x10000) {
    text += static_cast<char16_t>(code);
    return;
  }
  code -= 0x10000;
  text += static_cast<char16_t>(0xD800 + (code >> 10));
  text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// Appends the decoded bytes and returns true, or returns false at the first byte that is not
// well-formed UTF-8, leaving part of the text appended.
bool AppendUtf8(std::string_view bytes, std::u16string& text) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8CharacterLength(bytes, at);
    if (length == 0) return false;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    }
    AppendCodePoint(code, text);
    at += length;
  }
  return true;
}

}  // namespace

void AppendForDisplay(std::string_view bytes, std::u16string& text) {
  const std::size_t before = text.size();
  if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte >= 0; })) {
    text.append(bytes.begin(), bytes.end());
  } else if (!AppendUtf8(bytes, text)) {
    text.resize(before);
    AppendWindows1252(bytes, text);
  }
  // A NUL ends the text a Windows control is given, and would hide every record after it.
  std::replace(text.begin() + static_cast<std::ptrdiff_t>(before), text.end(), u'\0', kShownNul);
}

std::u16string ForDisplay(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  AppendForDisplay(bytes, text);
  return text;
}

}  // namespace adif2tabulon
