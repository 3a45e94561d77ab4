#include "conversion/tag_value.h"

#include <algorithm>
#include <cstdint>

#include "conversion/errors.h"
#include "conversion/text.h"

namespace adif2tabulon {
namespace {

// Where the bytes of `count` well-formed UTF-8 characters from `start` end; npos when the text
// runs out or holds anything else first.
std::size_t EndOfUtf8Characters(std::string_view text, std::size_t start, std::int32_t count) {
  std::size_t at = start;
  for (std::int32_t i = 0; i < count; ++i) {
    if (at >= text.size()) return std::string_view::npos;
    const std::size_t length = Utf8CharacterLength(text, at);
    if (length == 0) return std::string_view::npos;
    at += length;
  }
  return at;
}

std::string_view ValueText(std::string_view line, std::size_t start, std::int32_t length) {
  const std::size_t byteEnd = start + static_cast<std::size_t>(length);
  if (IsValueBoundary(line, byteEnd)) return Slice(line, start, length);
  // Some programs count a UTF-8 value in characters; when the byte count lands inside the value
  // and the character count lands on a boundary, the writer plainly counted characters.
  const std::size_t characterEnd = EndOfUtf8Characters(line, start, length);
  if (characterEnd != std::string_view::npos && IsValueBoundary(line, characterEnd)) {
    return line.substr(start, characterEnd - start);
  }
  return Slice(line, start, length);
}

}  // namespace

std::string_view ReadAnyTagValue(std::string_view line, std::size_t lengthStart) {
  const std::size_t closing = FindNear(line, '>', lengthStart);
  if (closing == std::string_view::npos) throw ConversionError({});  // no length to read
  std::string_view lengthText = line.substr(lengthStart, closing - lengthStart);
  // Drops a data-type indicator.
  lengthText = lengthText.substr(
      0, std::find(lengthText.begin(), lengthText.end(), ':') - lengthText.begin());
  const std::int32_t length = ToInteger(lengthText);
  if (length <= 0) return {};
  return Strip(ValueText(line, closing + 1, length));
}

std::string_view FindTagValue(std::string_view line, std::string_view tag) {
  const std::size_t found = FindIgnoringCase(line, tag);
  if (found == std::string_view::npos) return {};
  return ReadTagValue(line, found + tag.size());
}

}  // namespace adif2tabulon
