/*
 * Checks tables of texts, each paired with the expected verdict, for what counts as a calendar
 * date (YYYYMMDD) and what as a time of day (HHMM or HHMMSS).
 */
#include "record/calendar.h"

#include <gtest/gtest.h>

namespace adif2tabulon {
namespace {

TEST(Calendar, TellsRealDatesFromImpossibleOnes) {
  struct Case {
    const char* date;
    bool real;
  };
  // Accepted dates start at 19300101, and 19291231 is already refused. 19000229 is thus too early
  // in any case, so 21000229 is the row that tests the century leap-year rule by itself.
  const Case cases[] = {
      {"20240102", true},  {"20240229", true},  {"20000229", true},  {"19300101", true},
      {"20241231", true},  {"20240231", false}, {"20230229", false}, {"19000229", false},
      {"21000229", false}, {"19291231", false}, {"20241301", false}, {"20240001", false},
      {"20240100", false}, {"20240431", false}, {"2024010", false},  {"202401021", false},
      {"2024-1-2", false}, {"2024O102", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCalendarDate(c.date), c.real) << c.date;
}

TEST(Calendar, TellsRealTimesOfDayFromImpossibleOnes) {
  struct Case {
    const char* time;
    bool real;
  };
  // Hour 24 and second 60 are refused, even as 2400 or 240000.
  const Case cases[] = {
      {"0000", true},     {"2359", true},    {"235959", true},  {"120000", true}, {"2400", false},
      {"1260", false},    {"123460", false}, {"240000", false}, {"123", false},   {"12345", false},
      {"1234567", false}, {"12:3", false},   {"12 34", false},  {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTimeOfDay(c.time), c.real) << c.time;
}

}  // namespace
}  // namespace adif2tabulon
