#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "reading/record_box.h"

namespace adif2tabulon {

// Carries the records a log reader keeps on a second thread to the window's thread, already
// decoded for display, so that filling the record box overlaps with reading the log.
class RecordFeed : public RecordBox {
 public:
  // `lineBreak` goes between two records, as the record box wants its lines ended.
  explicit RecordFeed(std::u16string_view lineBreak) : lineBreak_(lineBreak) {}

  // Reading thread. The window clears its box itself before reading starts.
  void ClearRecords() override {}
  void AppendRecords(std::span<const std::string_view> records) override;
  // Reading thread: no more batches will come.
  void Finish();

  // Window thread: the next batch, to be appended to the box as it is (every batch but the
  // first starts with a line break); nullopt once the feed is finished and every batch has been
  // taken.
  std::optional<std::u16string> NextBatch();
  // Window thread: waits at most `wait` for a batch or the end; says whether one has come, so
  // that the window can answer the system between waits.
  bool WaitForBatch(std::chrono::milliseconds wait);

 private:
  const std::u16string lineBreak_;
  bool anyRecord_ = false;  // reading thread only
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::u16string> batches_;
  bool finished_ = false;
};

}  // namespace adif2tabulon
