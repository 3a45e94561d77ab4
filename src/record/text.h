#pragma once

// The few text operations the conversion rules are written in. Text is bytes; "space or control"
// means any byte with a code of 32 or below, and letters are ASCII letters only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace adif2tabulon {

inline bool IsSpaceOrControl(char byte) { return static_cast<unsigned char>(byte) <= ' '; }

inline char ToUpperAscii(char byte) {
  return (byte >= 'a' && byte <= 'z') ? byte - 'a' + 'A' : byte;
}

// Index of the first `byte` in `text` at or after `from`, or npos.
inline std::size_t FindNear(std::string_view text, char byte, std::size_t from = 0) {
  if (from >= text.size()) return std::string_view::npos;
  const void* found = std::memchr(text.data() + from, byte, text.size() - from);
  return found == nullptr ? std::string_view::npos : static_cast<const char*>(found) - text.data();
}

// Index of the first occurrence of `pattern` in `text` at or after `from`, ignoring ASCII case;
// npos when absent or when `pattern` is empty.
std::size_t FindIgnoringCase(std::string_view text, std::string_view pattern, std::size_t from = 0);

inline bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  if (left == right) return true;  // most logs write their tags in capitals
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (left[i] != right[i] && ToUpperAscii(left[i]) != ToUpperAscii(right[i])) return false;
  }
  return true;
}

// Length of the well-formed UTF-8 character starting at `at` (no overlong forms, surrogates or
// code points past U+10FFFF), or 0 when the bytes there are not one.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

// Up to `count` bytes from `offset`; empty when `offset` lies beyond the end.
inline std::string_view Slice(std::string_view text, std::size_t offset, std::size_t count) {
  if (offset >= text.size()) return {};
  return text.substr(offset, count);
}

// `text` without its leading and trailing spaces and control characters.
inline std::string_view Strip(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && IsSpaceOrControl(text[start])) ++start;
  while (end > start && IsSpaceOrControl(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// Optional leading spaces, an optional "+" or "-", then decimal digits or a hexadecimal number
// introduced by "$", "x", "X", "0x" or "0X"; nothing may follow and the value must fit 32 bits.
// Anything else throws ConversionError naming `text`.
std::int32_t ToInteger(std::string_view text);

}  // namespace adif2tabulon
