#include "conversion/calendar.h"

#include <algorithm>
#include <cstddef>

namespace adif2tabulon {
namespace {

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char byte) { return byte >= '0' && byte <= '9'; });
}

// The number the digits at `at` give; they must be digits.
int Number(std::string_view digits, std::size_t at, std::size_t count) {
  int number = 0;
  for (const char digit : digits.substr(at, count)) number = 10 * number + (digit - '0');
  return number;
}

int DaysIn(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool IsCalendarDate(std::string_view date) {
  constexpr int kFirstYear = 1930;
  if (date.size() != 8 || !AllDigits(date)) return false;
  const int year = Number(date, 0, 4);
  const int month = Number(date, 4, 2);
  const int day = Number(date, 6, 2);
  return year >= kFirstYear && month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(month, year);
}

bool IsTimeOfDay(std::string_view time) {
  if ((time.size() != 4 && time.size() != 6) || !AllDigits(time)) return false;
  return Number(time, 0, 2) < 24 && Number(time, 2, 2) < 60 &&
         (time.size() == 4 || Number(time, 4, 2) < 60);
}

}  // namespace adif2tabulon
