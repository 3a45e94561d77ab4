// The record box's slices, sized from the times a box would take over them; the times are
// reckoned and fed in, never waited for.

#include "window/record_slices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace adif2tabulon {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A record box as the times of its slices show it: its own time over every slice, whatever the
// slice holds, and a time for each record.
struct TimedBox {
  nanoseconds perRecord;
  nanoseconds perSlice;

  nanoseconds Takes(std::size_t records) const {
    return perSlice + perRecord * static_cast<long>(records);
  }
};

struct Slice {
  std::size_t records;
  nanoseconds took;
  bool endedByBatch;  // held fewer records than asked for, the rest of its batch
};

// Fills `box` with `records` records that come in batches of `batch`, as the window does: each
// slice holds the records asked for, or what is left of its batch when that is fewer.
std::vector<Slice> Fill(const TimedBox& box, std::size_t records, std::size_t batch) {
  RecordSlices slices;
  std::vector<Slice> filled;
  for (std::size_t left = records; left > 0;) {
    for (std::size_t inBatch = std::min(batch, left); inBatch > 0;) {
      const std::size_t wanted = slices.NextSliceRecords();
      if (wanted == 0) throw std::logic_error("a slice of no records was asked for");
      const std::size_t taken = std::min(wanted, inBatch);
      filled.push_back({taken, box.Takes(taken), taken < wanted});
      slices.SliceTook(taken, filled.back().took);
      inBatch -= taken;
      left -= taken;
    }
  }
  return filled;
}

struct BoxCase {
  const char* box;  // a test name
  TimedBox times;
  std::size_t batch;  // records the log's reader hands over at a time
  std::size_t fewestSlices;
  std::size_t mostSlices;
  std::size_t mostRecordsInASlice;
  nanoseconds longestSlice;
};

void PrintTo(const BoxCase& box, std::ostream* out) { *out << box.box; }

class RecordSlicesTest : public ::testing::TestWithParam<BoxCase> {};

// A slice holds what takes the box about kSliceTime, and never more than twice that: at a
// millisecond a record, never over 140 records, so at least 11 slices for 1,500. A box whose own
// time over every slice passes kSliceTime would, given ever fewer records, take that time over
// each; it gets slices of hundreds of records instead, as long as its own time and at most twice
// kSliceTime, so the fill ends. The short tail of a batch tells nothing of how many records a
// slice should hold: once a slice has been timed, none that its batch left whole takes less than
// half of kSliceTime.
TEST_P(RecordSlicesTest, TakeAboutTheSliceTimeEachAndNeverTwiceItBesidesTheBoxsOwn) {
  const BoxCase& box = GetParam();
  constexpr std::size_t kRecords = 1500;
  const std::vector<Slice> slices = Fill(box.times, kRecords, box.batch);

  EXPECT_GE(slices.size(), box.fewestSlices);
  EXPECT_LE(slices.size(), box.mostSlices);
  for (std::size_t i = 0; i < slices.size(); ++i) {
    const Slice& slice = slices[i];
    EXPECT_LE(slice.records, box.mostRecordsInASlice) << "slice " << i;
    EXPECT_LE(slice.took, box.longestSlice) << "slice " << i;
    if (i > 0 && !slice.endedByBatch) {
      EXPECT_GE(slice.took, kSliceTime / 2) << "slice " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RecordSlicesTest,
    ::testing::Values(
        BoxCase{"AMillisecondARecord", {milliseconds(1), {}}, 1500, 11, 1500, 140, 2 * kSliceTime},
        BoxCase{"AMillisecondARecordInBatchesOfAHundred",
                {milliseconds(1), {}},
                100,
                11,
                1500,
                140,
                2 * kSliceTime},
        BoxCase{"ATenthOfASecondASlice",
                {microseconds(100), milliseconds(100)},
                1500,
                1,
                15,
                1500,
                milliseconds(100) + 2 * kSliceTime}),
    [](const auto& info) { return std::string(info.param.box); });

// A box too quick for the clock to see must neither make the size nonsense nor hold the slices
// small: they grow as fast as they may, twice the last each time.
TEST(RecordSlices, ASliceTooQuickForTheClockDoublesTheNext) {
  RecordSlices slices;
  for (std::size_t size = RecordSlices::kFirstSliceRecords; size <= 4096; size *= 2) {
    ASSERT_EQ(slices.NextSliceRecords(), size);
    slices.SliceTook(size, nanoseconds(0));
  }
}

// The machine busy elsewhere makes one slice take ten times as long: the next must take about
// kSliceTime at that pace, and once the machine is idle again the slices grow back.
TEST(RecordSlices, AfterASlowSliceTheNextTakesAboutTheSliceTimeAtTheSlowPace) {
  const TimedBox idle{milliseconds(1), {}};
  const TimedBox busy{milliseconds(10), {}};
  RecordSlices slices;
  for (int i = 0; i < 10; ++i) {
    slices.SliceTook(slices.NextSliceRecords(), idle.Takes(slices.NextSliceRecords()));
  }
  slices.SliceTook(slices.NextSliceRecords(), busy.Takes(slices.NextSliceRecords()));
  EXPECT_LE(busy.Takes(slices.NextSliceRecords()), 2 * kSliceTime);

  for (int i = 0; i < 5; ++i) {
    slices.SliceTook(slices.NextSliceRecords(), idle.Takes(slices.NextSliceRecords()));
  }
  EXPECT_GE(idle.Takes(slices.NextSliceRecords()), kSliceTime / 2);
  EXPECT_LE(idle.Takes(slices.NextSliceRecords()), 2 * kSliceTime);
}

// A line through slices of one size could have any slope; through slices of different sizes it
// gives the box's own time.
TEST(BoxOwnTime, IsFittedOnlyThroughSlicesOfDifferentSizes) {
  const TimedBox box{microseconds(100), milliseconds(100)};
  BoxOwnTime ownTime;
  for (int i = 0; i < 10; ++i) ownTime.Add(50, box.Takes(50));
  EXPECT_EQ(ownTime.Seconds(), 0.0);
  for (const std::size_t records : {32u, 21u, 14u, 27u, 52u, 98u})
    ownTime.Add(records, box.Takes(records));
  EXPECT_NEAR(ownTime.Seconds(), 0.1, 1e-6);
}

}  // namespace
}  // namespace adif2tabulon
