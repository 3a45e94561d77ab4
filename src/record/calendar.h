#pragma once

#include <string_view>

namespace adif2tabulon {

// Whether an ADIF date YYYYMMDD names a day that exists: a year from 1930 on, as ADIF allows, a
// month from 01 to 12 and a day of that month, 29 February in leap years only.
bool IsCalendarDate(std::string_view date);

// Whether an ADIF time HHMM or HHMMSS lies within 00:00:00 to 23:59:59.
bool IsTimeOfDay(std::string_view time);

}  // namespace adif2tabulon
