#include "conversion/calendar.h"

namespace adif2tabulon {
namespace {

// The number the digits of `text` give, or -1 when one of them is not a digit. Every date and
// time of a log is looked at, so this is one plain loop.
int Number(std::string_view text) {
  int number = 0;
  bool digits = true;
  for (const char byte : text) {
    const unsigned digit = static_cast<unsigned char>(byte) - unsigned{'0'};
    digits &= digit <= 9;
    number = 10 * number + static_cast<int>(digit);
  }
  return digits ? number : -1;
}

int DaysIn(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool IsCalendarDate(std::string_view date) {
  constexpr int kFirstYear = 1930;
  if (date.size() != 8) return false;
  const int year = Number(date.substr(0, 4));
  const int month = Number(date.substr(4, 2));
  const int day = Number(date.substr(6, 2));
  return year >= kFirstYear && month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(month, year);
}

bool IsTimeOfDay(std::string_view time) {
  if (time.size() != 4 && time.size() != 6) return false;
  const int hours = Number(time.substr(0, 2));
  const int minutes = Number(time.substr(2, 2));
  const int seconds = time.size() == 6 ? Number(time.substr(4, 2)) : 0;
  return hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60 && seconds >= 0 && seconds < 60;
}

}  // namespace adif2tabulon
