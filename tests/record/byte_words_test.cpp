#include "record/byte_words.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "record/text.h"

namespace adif2tabulon::detail {
namespace {

// Every byte value at every position of a word, beside every other byte value in the rest of it:
// a carry from one byte into the next shows only beside some neighbours.
template <typename Check>
void ForEveryWord(Check check) {
  for (int position = 0; position < 8; ++position) {
    for (int value = 0; value < 256; ++value) {
      for (int neighbour = 0; neighbour < 256; ++neighbour) {
        std::array<char, 8> bytes;
        bytes.fill(static_cast<char>(neighbour));
        bytes[position] = static_cast<char>(value);
        check(bytes, position);
      }
    }
  }
}

TEST(ByteWords, ReadWordPutsTheFirstByteLowest) {
  ForEveryWord([](const std::array<char, 8>& bytes, int) {
    const std::uint64_t word = ReadWord(bytes.data());
    for (int i = 0; i < 8; ++i) {
      ASSERT_EQ(static_cast<char>(word >> (8 * i)), bytes[i]) << "byte " << i;
    }
  });
}

TEST(ByteWords, BytesEqualToMarksExactlyTheEqualBytes) {
  ForEveryWord([](const std::array<char, 8>& bytes, int position) {
    const std::uint64_t word = ReadWord(bytes.data());
    // The byte at the position and its neighbours are the two values that can be found; a third
    // is found nowhere.
    const char value = bytes[position];
    const char neighbour = bytes[(position + 1) % 8];
    char absent = 0;
    while (absent == value || absent == neighbour) ++absent;
    for (const char wanted : {value, neighbour, absent}) {
      std::uint64_t expected = 0;
      for (int i = 0; i < 8; ++i) {
        if (bytes[i] == wanted) expected |= std::uint64_t{0x80} << (8 * i);
      }
      ASSERT_EQ(BytesEqualTo(word, wanted), expected)
          << "bytes " << std::hex << word << ", looking for "
          << static_cast<int>(static_cast<unsigned char>(wanted));
    }
  });
}

TEST(ByteWords, ToUpperAsciiWordIsToUpperAsciiOnEachByte) {
  ForEveryWord([](const std::array<char, 8>& bytes, int) {
    std::array<char, 8> expected;
    for (int i = 0; i < 8; ++i) expected[i] = ToUpperAscii(bytes[i]);
    ASSERT_EQ(ToUpperAsciiWord(ReadWord(bytes.data())), ReadWord(expected.data()))
        << "bytes " << std::hex << ReadWord(bytes.data());
  });
}

}  // namespace
}  // namespace adif2tabulon::detail
