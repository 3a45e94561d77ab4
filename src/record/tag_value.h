#pragma once

#include <cstddef>
#include <string_view>

#include "record/text.h"

namespace adif2tabulon {

// The value of the first field in `line` that opens with `tag` (for example "<CALL:"), matched
// without regard to ASCII case. The length is the text from the tag's colon to the next ">",
// without any data-type indicator (":D"); the value is that many bytes after the ">" (or that
// many characters, UTF-8 or of a double-byte code page, where the writer plainly counted
// characters), ending before a tag it would run into, stripped of spaces and control characters.
// Empty when the tag is absent or the length is 0 or below.
// Throws ConversionError when the length is not an integer. The result refers into `line`.
std::string_view FindTagValue(std::string_view line, std::string_view tag);

// A value ends where the next tag, a separating space or the text itself does.
inline bool IsValueBoundary(std::string_view text, std::size_t at) {
  return at >= text.size() || text[at] == '<' || IsSpaceOrControl(text[at]);
}

inline bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// ReadTagValue for any length: the general rules, which the usual one- or two-digit length does
// not need.
std::string_view ReadAnyTagValue(std::string_view line, std::size_t lengthStart);

// The same, for a tag already found: `lengthStart` is the index just past the tag's colon.
inline std::string_view ReadTagValue(std::string_view line, std::size_t lengthStart) {
  // Nearly every length is a digit or two closed by '>', and its value ends where a space or the
  // next tag follows: read here in a few steps, inline, where the tags are read.
  if (lengthStart + 3 <= line.size()) {
    const char* const length = line.data() + lengthStart;
    std::size_t valueStart = 0;
    std::size_t valueSize = 0;
    if (IsDigit(length[0]) && length[1] == '>') {
      valueStart = lengthStart + 2;
      valueSize = static_cast<std::size_t>(length[0] - '0');
    } else if (IsDigit(length[0]) && IsDigit(length[1]) && length[2] == '>') {
      valueStart = lengthStart + 3;
      valueSize = static_cast<std::size_t>(10 * (length[0] - '0') + (length[1] - '0'));
    }
    if (valueStart != 0) {
      if (valueSize == 0) return {};
      const std::size_t valueEnd = valueStart + valueSize;
      if (valueEnd <= line.size() && IsValueBoundary(line, valueEnd)) {
        return Strip(line.substr(valueStart, valueSize));
      }
    }
  }
  return ReadAnyTagValue(line, lengthStart);
}

}  // namespace adif2tabulon
