#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "logfiles/window_operations.h"

namespace adif2tabulon {

// Carries the records a log reader keeps on a second thread to the window's thread, already
// decoded for display, so that filling the record box overlaps with reading the log.
class RecordFeed : public RecordBox {
 public:
  // Reading thread. The window clears its box itself before reading starts.
  void ClearRecords() override {}
  void AppendRecords(std::span<const std::string_view> records) override;
  // Reading thread: no more batches will come.
  void Finish();

  // Window thread: the next batch, one record a line; nullopt once the feed is finished and
  // every batch has been taken.
  std::optional<QString> NextBatch();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QString> batches_;
  bool finished_ = false;
};

}  // namespace adif2tabulon
