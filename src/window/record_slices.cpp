#include "window/record_slices.h"

#include <algorithm>
#include <utility>

namespace adif2tabulon {

void BoxOwnTime::Add(std::size_t records, std::chrono::nanoseconds took) {
  const double count = static_cast<double>(records);
  const double seconds = std::chrono::duration<double>(took).count();
  for (double* sum : {&weight_, &records_, &seconds_, &recordsSquared_, &recordsTimesSeconds_}) {
    *sum *= kKept;
  }
  weight_ += 1;
  records_ += count;
  seconds_ += seconds;
  recordsSquared_ += count * count;
  recordsTimesSeconds_ += count * seconds;
  const double meanRecords = records_ / weight_;
  const double meanSeconds = seconds_ / weight_;
  const double spread = recordsSquared_ / weight_ - meanRecords * meanRecords;
  const double together = recordsTimesSeconds_ / weight_ - meanRecords * meanSeconds;
  const double distinct = kDistinct * meanRecords;
  if (spread > distinct * distinct && together > 0) {
    secondsPerSlice_ = std::clamp(meanSeconds - together / spread * meanRecords, 0.0, meanSeconds);
  }
}

void RecordSlices::SliceTook(std::size_t records, std::chrono::nanoseconds took) {
  ownTime_.Add(records, took);
  if (records == recordsPerSlice_) Fit(took);
}

// `took` is the last slice's time, for recordsPerSlice_ records. A record's time is what is left
// of it after the box's own (at most nine tenths of it). Since a fitted own time may be off, the
// slice is also held to what the last one's pace, own time and all, would take over the box's
// own time and the records' together.
void RecordSlices::Fit(std::chrono::nanoseconds took) {
  const double sliceTime = std::chrono::duration<double>(kSliceTime).count();
  // A slice too quick for the clock to see is taken as a nanosecond's.
  const double lastTime = std::max(std::chrono::duration<double>(took).count(), 1e-9);
  const double last = static_cast<double>(recordsPerSlice_);
  const double ownTime = ownTime_.Seconds();
  const double perRecord = std::max((lastTime - std::min(ownTime, 0.9 * lastTime)) / last, 1e-9);
  const double forRecords = std::min(std::max(sliceTime - ownTime, ownTime), 2 * sliceTime);
  const double records = std::min(forRecords / perRecord, (ownTime + forRecords) / lastTime * last);
  recordsPerSlice_ = static_cast<std::size_t>(std::clamp(records, 1.0, 2 * last));
}

namespace {

// Where the first `wanted` records of `batch` end (just before the next record's line break; a
// batch after the first starts with one), and how many records that is: fewer at its end.
std::pair<std::size_t, std::size_t> EndOfRecords(std::u16string_view batch,
                                                 std::u16string_view lineBreak,
                                                 std::size_t wanted) {
  std::size_t from = batch.starts_with(lineBreak) ? lineBreak.size() : 0;
  for (std::size_t records = 1;; ++records) {
    const std::size_t next = batch.find(lineBreak, from);
    if (next == std::u16string_view::npos) return {batch.size(), records};
    if (records == wanted) return {next, records};
    from = next + lineBreak.size();
  }
}

}  // namespace

void ShowInSlices(std::u16string_view batch, RecordSlices& slices, WindowControls& controls,
                  AfterLastSlice afterLast) {
  const std::u16string_view lineBreak = controls.RecordBoxLineBreak();
  while (!batch.empty()) {
    const auto [end, records] = EndOfRecords(batch, lineBreak, slices.NextSliceRecords());
    const auto start = std::chrono::steady_clock::now();
    controls.AppendToRecordBox(batch.substr(0, end));
    slices.SliceTook(records, std::chrono::steady_clock::now() - start);
    batch.remove_prefix(end);
    if (!batch.empty() || afterLast == AfterLastSlice::kAnswer) controls.HandleMessagesWhileBusy();
  }
}

}  // namespace adif2tabulon
