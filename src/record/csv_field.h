#pragma once

// One CSV value written with its comma. Inline, since a record writes sixteen of them and the
// copy of a short value must not cost a call.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "record/byte_words.h"

namespace adif2tabulon::detail {

inline bool NeedsQuotes(std::string_view value) {
  // No early exit: a loop without one is done many bytes at a time.
  bool needs = false;
  for (char byte : value) needs |= (byte == ',') | (byte == '"');
  return needs;
}

// How many bytes WriteField writes for `value`.
inline std::size_t FieldSize(std::string_view value) {
  if (!NeedsQuotes(value)) return value.size() + 1;
  return value.size() + std::count(value.begin(), value.end(), '"') + 3;
}

// Copies `bytes` to `at` and returns where they end. A value is a few bytes long: two moves of
// eight or four bytes that may overlap copy it without a library call, which takes 1.1% of the
// instructions converting a generated log of 20,000 contacts (callgrind, against std::memcpy).
inline char* CopyShort(char* at, std::string_view bytes) {
  const char* const from = bytes.data();
  const std::size_t size = bytes.size();
  if (size >= 8 && size <= 16) {
    const std::uint64_t head = ReadWord(from);
    const std::uint64_t tail = ReadWord(from + size - 8);
    std::memcpy(at, &head, 8);
    std::memcpy(at + size - 8, &tail, 8);
  } else if (size >= 4 && size < 8) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(at, &head, 4);
    std::memcpy(at + size - 4, &tail, 4);
  } else if (size < 4) {
    for (std::size_t i = 0; i < size; ++i) at[i] = from[i];
  } else {
    std::memcpy(at, from, size);
  }
  return at + size;
}

// Writes one CSV value and its comma at `at`, `size` bytes as FieldSize gave, and returns where
// it ends. A comma or double quote inside a value would otherwise shift every later column, so
// such a value is quoted with its inner quotes doubled.
inline char* WriteField(char* at, std::string_view value, std::size_t size) {
  if (size == value.size() + 1) {
    at = CopyShort(at, value);
  } else {
    *at++ = '"';
    for (char byte : value) {
      if (byte == '"') *at++ = '"';
      *at++ = byte;
    }
    *at++ = '"';
  }
  *at++ = ',';
  return at;
}

}  // namespace adif2tabulon::detail
