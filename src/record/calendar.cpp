#include "record/calendar.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "record/byte_words.h"

namespace adif2tabulon {
namespace {

// The digits of a text of `kSize` bytes, each above 9 where its byte is no digit. Every date and
// time of a log is looked at, so the size is fixed and the loop unrolled: a few steps a byte.
template <std::size_t kSize>
std::array<unsigned, kSize> DigitsOf(std::string_view text) {
  std::array<unsigned, kSize> digits;
  for (std::size_t i = 0; i < kSize; ++i) {
    digits[i] = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - unsigned{'0'};
  }
  return digits;
}

template <std::size_t kSize>
bool AllDigits(const std::array<unsigned, kSize>& digits) {
  bool all = true;
  for (const unsigned digit : digits) all &= digit <= 9;
  return all;
}

unsigned DaysIn(unsigned month, unsigned year) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool IsCalendarDate(std::string_view date) {
  constexpr unsigned kFirstYear = 1930;
  if (date.size() != 8) return false;
  // The eight digits in one word: each byte is a digit when its high half is 3 and it stays
  // below 10 once '0' is taken off; pairs of digits then make the four two-digit numbers.
  const std::uint64_t word = detail::ReadWord(date.data());
  const std::uint64_t digits = word - 0x30 * detail::kEveryByte;
  constexpr std::uint64_t kHighHalves = 0xf0 * detail::kEveryByte;
  if ((word & kHighHalves) != 0x30 * detail::kEveryByte ||
      ((digits + 0x06 * detail::kEveryByte) & kHighHalves) != 0) {
    return false;
  }
  const std::uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00ff00ff00ff00ff;
  const auto pair = [pairs](int index) {
    return static_cast<unsigned>(pairs >> (16 * index)) & 0xff;
  };
  const unsigned year = 100 * pair(0) + pair(1);
  const unsigned month = pair(2);
  const unsigned day = pair(3);
  if (year < kFirstYear || month < 1 || month > 12 || day < 1) return false;
  return day <= 28 || day <= DaysIn(month, year);  // every month has 28 days
}

bool IsTimeOfDay(std::string_view time) {
  if (time.size() == 6) {
    const auto d = DigitsOf<6>(time);
    return AllDigits(d) && 10 * d[0] + d[1] < 24 && d[2] < 6 && d[4] < 6;
  }
  if (time.size() == 4) {
    const auto d = DigitsOf<4>(time);
    return AllDigits(d) && 10 * d[0] + d[1] < 24 && d[2] < 6;
  }
  return false;
}

}  // namespace adif2tabulon
