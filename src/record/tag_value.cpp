#include "record/tag_value.h"

#include <algorithm>
#include <cstdint>

#include "record/errors.h"
#include "record/text.h"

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

// Where the bytes of `count` characters of a double-byte code page (GBK, Big5, Shift-JIS) from
// `start` end: a byte from 0x81 up leads a character of two bytes, whatever the second is, and
// every other byte is a character of its own. npos when the text runs out first.
std::size_t EndOfDoubleByteCharacters(std::string_view text, std::size_t start,
                                      std::int32_t count) {
  std::size_t at = start;
  for (std::int32_t i = 0; i < count; ++i) {
    if (at >= text.size()) return std::string_view::npos;
    at += static_cast<unsigned char>(text[at]) >= 0x81 ? 2 : 1;
  }
  return at <= text.size() ? at : std::string_view::npos;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8CharacterLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool IsAsciiLetter(char byte) { return ToUpperAscii(byte) >= 'A' && ToUpperAscii(byte) <= 'Z'; }

// Where the '>' of the tag whose '<' stands at `open` is, when it is written as loggers write
// tags: "<NAME>", "<NAME:LENGTH>" or "<NAME:LENGTH:TYPE>", the name a letter followed by letters,
// digits, '_' or '-', the length digits and the type letters. npos for anything else.
std::size_t CloseOfTag(std::string_view text, std::size_t open) {
  const auto isNameByte = [](char byte) {
    return IsAsciiLetter(byte) || IsDigit(byte) || byte == '_' || byte == '-';
  };
  std::size_t at = open + 1;
  // Steps over a run of bytes `belongs` takes; false when there is none.
  const auto skip = [&](auto belongs) {
    const std::size_t from = at;
    while (at < text.size() && belongs(text[at])) ++at;
    return at > from;
  };
  const auto nextIs = [&](char byte) { return at < text.size() && text[at] == byte; };
  if (at >= text.size() || !IsAsciiLetter(text[at])) return std::string_view::npos;
  skip(isNameByte);
  if (nextIs(':')) {
    ++at;
    if (!skip(IsDigit)) return std::string_view::npos;
    if (nextIs(':')) {
      ++at;
      if (!skip(IsAsciiLetter)) return std::string_view::npos;
    }
  }
  return nextIs('>') ? at : std::string_view::npos;
}

// Where the value from `start` to `end` runs into the next tag: the '<' of the first tag that
// starts inside it and closes beyond it, or npos. A whole tag inside a value is part of it.
std::size_t TagRunInto(std::string_view text, std::size_t start, std::size_t end) {
  for (std::size_t open = FindNear(text, '<', start); open < end;
       open = FindNear(text, '<', open + 1)) {
    const std::size_t close = CloseOfTag(text, open);
    if (close != std::string_view::npos && close >= end) return open;
  }
  return std::string_view::npos;
}

// Where the value ends that the length `length` gives, from the ends it may have been counted to:
// in bytes, in UTF-8 characters, or in double-byte characters.
std::string_view ValueText(std::string_view line, std::size_t start, std::int32_t length) {
  const std::size_t byteEnd = start + static_cast<std::size_t>(length);
  if (IsValueBoundary(line, byteEnd)) return Slice(line, start, length);
  // Some programs count a UTF-8 value in characters, and some on Chinese and Japanese Windows
  // count their code page's characters; when the byte count lands inside the value and a count
  // of characters lands on a boundary, the writer plainly counted characters.
  const std::size_t utf8End = EndOfUtf8Characters(line, start, length);
  if (utf8End != std::string_view::npos && IsValueBoundary(line, utf8End)) {
    return line.substr(start, utf8End - start);
  }
  std::size_t doubleByteEnd = EndOfDoubleByteCharacters(line, start, length);
  if (doubleByteEnd != std::string_view::npos &&
      IsUtf8(line.substr(start, doubleByteEnd - start))) {
    doubleByteEnd = std::string_view::npos;  // UTF-8 text: its characters were counted above
  }
  if (doubleByteEnd != std::string_view::npos && IsValueBoundary(line, doubleByteEnd)) {
    return line.substr(start, doubleByteEnd - start);
  }
  // Some count one too many, and the value takes in the start of the next tag: it ends before it.
  // A count that ends on a boundary cannot have run into a tag, which holds no space and no
  // second '<' before its '>'; so ReadTagValue, taking a byte count only there, needs no look.
  for (const std::size_t end : {byteEnd, utf8End, doubleByteEnd}) {
    if (end == std::string_view::npos) continue;
    const std::size_t open = TagRunInto(line, start, end);
    if (open != std::string_view::npos) return line.substr(start, open - start);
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
