#pragma once

// How many records go into the record box at a time. A conversion hands the box its records in
// slices and answers the system between them, so each slice should take the box about
// kSliceTime: short enough that the window keeps answering, long enough that what the box takes
// over every slice of its own (a redraw, its scroll bars) does not make the fill slow. What a
// box takes is known only from the slices it has been given: the caller times each slice and
// reports how long it took, and the sizes follow the box and the machine as they are now. The
// scheduler reads no clock: ShowInSlices, which hands the slices over, times them.

#include <chrono>
#include <cstddef>
#include <string_view>

#include "window/window_controls.h"

namespace adif2tabulon {

// How long the record box may take over one slice of records before the window answers the
// system again; with the painting that follows, about a tenth of a second.
inline constexpr std::chrono::milliseconds kSliceTime{70};

// What the record box takes over a slice of its own, whatever the slice holds: the time a line
// through the slices' sizes and times gives for no records, fitted by least squares, the latest
// slices weighing most. Only slices of different sizes can tell it apart from the records' time
// (a batch's short tail is one), so while the last few were alike it stays as last fitted.
class BoxOwnTime {
 public:
  // The box took `took` over a slice of `records` records.
  void Add(std::size_t records, std::chrono::nanoseconds took);
  // The own time fitted so far, in seconds; 0 until slices of different sizes have come.
  double Seconds() const { return secondsPerSlice_; }

 private:
  static constexpr double kKept = 0.9;       // of the sums, at each new slice
  static constexpr double kDistinct = 0.25;  // spread of sizes, against their mean, to fit a line
  double weight_ = 0;
  double records_ = 0;
  double seconds_ = 0;
  double recordsSquared_ = 0;
  double recordsTimesSeconds_ = 0;
  double secondsPerSlice_ = 0;
};

// The size of the next slice, from the times of those before. Each slice holds as many records
// as the box takes kSliceTime over, its own time included, at most twice the last slice. A box
// whose own time passes half of kSliceTime would so get ever fewer records and take its own time
// over each: there the records get as long as the box's own time (at most twice kSliceTime), and
// the whole fill stays within about twice the box's time for the records.
class RecordSlices {
 public:
  // Before any slice has been timed.
  static constexpr std::size_t kFirstSliceRecords = 32;

  // How many records the next slice should hold; at least one.
  std::size_t NextSliceRecords() const { return recordsPerSlice_; }
  // The box took `took` over the last slice, which held `records` records: NextSliceRecords(),
  // or fewer when the records at hand ended it (a batch's short tail), which then tells the box's
  // own time apart but not how many records a slice should hold.
  void SliceTook(std::size_t records, std::chrono::nanoseconds took);

 private:
  void Fit(std::chrono::nanoseconds took);

  BoxOwnTime ownTime_;
  std::size_t recordsPerSlice_ = kFirstSliceRecords;
};

// What follows the last slice of a batch: answering the system, as between two slices, or
// nothing, the caller going back to the window's own message loop at once.
enum class AfterLastSlice { kAnswer, kReturn };

// Hands a batch of records to the record box in slices of whole records, sized by `slices` from
// the box's times so far, and answers the system after each.
void ShowInSlices(std::u16string_view batch, RecordSlices& slices, WindowControls& controls,
                  AfterLastSlice afterLast = AfterLastSlice::kAnswer);

}  // namespace adif2tabulon
