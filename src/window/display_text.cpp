#include "window/display_text.h"

#include <algorithm>

#include "record/text.h"
#include "record/windows_1252.h"

namespace adif2tabulon {
namespace {

void AppendWindows1252(std::string_view bytes, std::u16string& text) {
  for (char byte : bytes) {
    text += FromWindows1252(static_cast<unsigned char>(byte));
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
  // Whether char is signed differs between processors (unsigned on arm64), so a byte is told
  // ASCII by its value as unsigned.
  const auto is_ascii = [](char byte) { return static_cast<unsigned char>(byte) < 0x80; };
  if (std::all_of(bytes.begin(), bytes.end(), is_ascii)) {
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
