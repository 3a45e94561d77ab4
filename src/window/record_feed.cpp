/*
 * Hands batches of decoded records and log paths from one thread to another through a queue, in
 * the order they were added. The mutex guards the queue, the count and both flags; `added_` wakes
 * the taker, `taken_` whoever waits for the queue to empty.
 */
#include "window/record_feed.h"

#include <utility>

#include "window/display_text.h"

namespace adif2tabulon {

void RecordFeed::Shown::ShowPathIn(LogPaths& paths) const {
  if (what == What::kCsvPath) paths.SetCsvPath(path);
  if (what == What::kWsjtxPath) paths.SetWsjtxPath(path);
}

void RecordFeed::AppendRecords(std::span<const std::string_view> records) {
  std::u16string batch;
  for (std::string_view record : records) {
    // The break goes before each record but the feed's first, across batches too, so the taker can
    // join batches as they come. `anyRecord_` is used without the lock, so appending must stay on
    // one thread.
    if (anyRecord_) batch += lineBreak_;
    anyRecord_ = true;
    AppendForDisplay(record, batch);
  }
  Add({Shown::What::kRecords, std::move(batch), records.size(), {}});
}

void RecordFeed::SetCsvPath(const std::string& path) { Add({Shown::What::kCsvPath, {}, 0, path}); }

void RecordFeed::SetWsjtxPath(const std::string& path) {
  Add({Shown::What::kWsjtxPath, {}, 0, path});
}

void RecordFeed::Add(Shown shown) {
  {
    const std::lock_guard lock(mutex_);
    recordsAdded_ += shown.recordCount;
    waiting_.push_back(std::move(shown));
  }
  added_.notify_one();
}

std::size_t RecordFeed::RecordsAdded() {
  const std::lock_guard lock(mutex_);
  return recordsAdded_;
}

void RecordFeed::Finish() {
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  added_.notify_one();
}

bool RecordFeed::WaitForMore(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  // Also true once finished with nothing waiting; Next then returns nullopt, which marks the end.
  return added_.wait_for(lock, wait, [this] { return finished_ || !waiting_.empty(); });
}

void RecordFeed::WaitUntilTaken() {
  std::unique_lock lock(mutex_);
  // Taken means removed from the queue, not yet shown. StopTaking ends this wait even with items
  // left.
  taken_.wait(lock, [this] { return waiting_.empty() || takingStopped_; });
}

std::optional<RecordFeed::Shown> RecordFeed::Next() {
  std::optional<Shown> shown;
  {
    const std::lock_guard lock(mutex_);
    if (waiting_.empty()) return std::nullopt;
    shown = std::move(waiting_.front());
    waiting_.pop_front();
  }
  taken_.notify_one();
  return shown;
}

void RecordFeed::StopTaking() {
  {
    const std::lock_guard lock(mutex_);
    takingStopped_ = true;
  }
  taken_.notify_one();
}

}  // namespace adif2tabulon
