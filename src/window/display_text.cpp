#include "window/display_text.h"

#include <algorithm>
#include <array>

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

// The bytes a well-formed UTF-8 sequence may hold after `lead`, and its length; a length of 0
// for a byte that cannot start one (overlong forms, surrogates and codes beyond U+10FFFF are
// not well-formed).
struct SequenceShape {
  std::size_t length;
  unsigned char secondLow;
  unsigned char secondHigh;
};

SequenceShape ShapeOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  return {0, 0, 0};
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
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      text += char16_t{lead};
      ++at;
      continue;
    }
    const SequenceShape shape = ShapeOf(lead);
    if (shape.length == 0 || bytes.size() - at < shape.length) return false;
    char32_t code = lead & (0x7F >> shape.length);
    for (std::size_t i = 1; i < shape.length; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      const unsigned char low = i == 1 ? shape.secondLow : 0x80;
      const unsigned char high = i == 1 ? shape.secondHigh : 0xBF;
      if (next < low || next > high) return false;
      code = (code << 6) | (next & 0x3F);
    }
    AppendCodePoint(code, text);
    at += shape.length;
  }
  return true;
}

}  // namespace

void AppendForDisplay(std::string_view bytes, std::u16string& text) {
  if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte >= 0; })) {
    text.append(bytes.begin(), bytes.end());
    return;
  }
  const std::size_t before = text.size();
  if (AppendUtf8(bytes, text)) return;
  text.resize(before);
  AppendWindows1252(bytes, text);
}

std::u16string ForDisplay(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  AppendForDisplay(bytes, text);
  return text;
}

}  // namespace adif2tabulon
