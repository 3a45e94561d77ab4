#pragma once

// Eight bytes of text looked at in one step: for the few places where a short text is searched or
// compared so often that a byte at a time, or a library call, shows in the time a log takes.
// Each helper gives what its byte-by-byte form would, byte for byte.

#include <bit>
#include <cstdint>
#include <cstring>

namespace adif2tabulon::detail {

// Eight bytes of text taken as one number, the first byte lowest.
inline std::uint64_t ReadWord(const char* at) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// The high bit of each byte of `word` equal to `byte`, and no other bit.
inline std::uint64_t BytesEqualTo(std::uint64_t word, char byte) {
  const std::uint64_t zeroWhereEqual = word ^ (kEveryByte * static_cast<unsigned char>(byte));
  const std::uint64_t lowSevenBits = 0x7f * kEveryByte;
  return ~(((zeroWhereEqual & lowSevenBits) + lowSevenBits) | zeroWhereEqual | lowSevenBits);
}

// `word` with each of its bytes passed through ToUpperAscii.
inline std::uint64_t ToUpperAsciiWord(std::uint64_t word) {
  const std::uint64_t lowSevenBits = word & (0x7f * kEveryByte);
  const std::uint64_t fromSmallA = lowSevenBits + (0x80 - 'a') * kEveryByte;  // high bit from 'a'
  const std::uint64_t pastSmallZ = lowSevenBits + (0x80 - 'z' - 1) * kEveryByte;
  const std::uint64_t smallLetters = (fromSmallA ^ pastSmallZ) & ~word & (0x80 * kEveryByte);
  return word ^ (smallLetters >> 2);  // 0x80 >> 2 is the bit that makes a small letter a capital
}

}  // namespace adif2tabulon::detail
