/*
 * Searches text without regard to ASCII case, measures single UTF-8 characters and turns a tag's
 * length text into a number. The routines share no state and need no order of calls. A search that
 * fails gives npos and a malformed character gives 0, while ToInteger throws; it peels off spaces,
 * sign and base prefix before ParseDigits reads the bare digits.
 */
#include "record/text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "record/errors.h"

namespace adif2tabulon {
namespace {

bool HasCase(char byte) { return ToUpperAscii(byte) != byte || (byte >= 'A' && byte <= 'Z'); }

// `value` starts at `base`, so a byte that no branch takes fails the last test: 'a' is 10 in base
// 16 but nullopt in base 10.
std::optional<int> DigitValue(char byte, int base) {
  int value = base;
  if (byte >= '0' && byte <= '9') value = byte - '0';
  if (base == 16 && byte >= 'a' && byte <= 'f') value = byte - 'a' + 10;
  if (base == 16 && byte >= 'A' && byte <= 'F') value = byte - 'A' + 10;
  if (value >= base) return std::nullopt;
  return value;
}

// The number after the sign and base prefix; nullopt when it is empty, holds a non-digit,
// or exceeds `limit`.
std::optional<std::int64_t> ParseDigits(std::string_view digits, int base, std::int64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char byte : digits) {
    auto digit = DigitValue(byte, base);
    if (!digit) return std::nullopt;
    value = value * base + *digit;
    // Checked after each digit, so `value` never exceeds 2^31 before the next multiplication and
    // 64 bits cannot overflow, however long the text is.
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Calls `visit(index)` for each `byte` in `text` from `from` on, in order, until it returns false.
template <typename Visit>
void VisitEach(std::string_view text, char byte, std::size_t from, Visit visit) {
  for (std::size_t at = FindNear(text, byte, from); at != std::string_view::npos;
       at = FindNear(text, byte, at + 1)) {
    if (!visit(at)) return;
  }
}

}  // namespace

std::size_t FindIgnoringCase(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.empty()) return std::string_view::npos;
  // A leading letter may stand in either case, which a search for one byte would miss, so this
  // compares at each position.
  if (HasCase(pattern.front())) {
    auto found = std::search(text.begin() + std::min(from, text.size()), text.end(),
                             pattern.begin(), pattern.end(),
                             [](char a, char b) { return ToUpperAscii(a) == ToUpperAscii(b); });
    return found == text.end() ? std::string_view::npos : found - text.begin();
  }
  // Tags and markers start with "<", so the fast byte search finds every candidate; most are
  // turned away by their first letter.
  const char second = pattern.size() > 1 ? ToUpperAscii(pattern[1]) : '\0';
  std::size_t found = std::string_view::npos;
  VisitEach(text, pattern.front(), std::min(from, text.size()), [&](std::size_t at) {
    if (pattern.size() > 1 && (at + 1 >= text.size() || ToUpperAscii(text[at + 1]) != second)) {
      return true;
    }
    // Near the end of the text `substr` comes out shorter than the pattern, and the unequal sizes
    // make this a mismatch.
    if (!EqualsIgnoringCase(text.substr(at, pattern.size()), pattern)) return true;
    found = at;
    return false;
  });
  return found;
}

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  // Read without a check: `at` must lie inside `text`.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The range allowed for the second byte, narrowed below for four leads. After 0xED, for example,
  // 0xA0 would begin the surrogate U+D800, so `highest` drops to 0x9F.
  unsigned char lowest = 0x80;
  unsigned char highest = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lowest = 0xA0;
    if (lead == 0xED) highest = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lowest = 0x90;
    if (lead == 0xF4) highest = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(1) < lowest || byte(1) > highest) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::int32_t ToInteger(std::string_view text) {
  // Text of spaces alone gives npos, which `min` turns into the size; `rest` is then empty and
  // ends in ConversionError.
  std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  int base = 10;
  if (!rest.empty() && (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')) {
    base = 16;
    rest.remove_prefix(1);
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    base = 16;
    rest.remove_prefix(2);
  }
  // The minimum is widened before it is negated, since 2147483648 does not fit 32 bits;
  // "-2147483648" passes and "2147483648" throws.
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : std::int64_t{std::numeric_limits<std::int32_t>::max()};
  auto magnitude = ParseDigits(rest, base, limit);
  if (!magnitude) throw ConversionError(text);
  return static_cast<std::int32_t>(negative ? -*magnitude : *magnitude);
}

}  // namespace adif2tabulon
