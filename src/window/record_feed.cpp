#include "window/record_feed.h"

#include "window/display_text.h"

namespace adif2tabulon {

void RecordFeed::AppendRecords(std::span<const std::string_view> records) {
  std::u16string batch;
  for (std::string_view record : records) {
    if (anyRecord_) batch += lineBreak_;
    anyRecord_ = true;
    AppendForDisplay(record, batch);
  }
  {
    const std::lock_guard lock(mutex_);
    batches_.push_back(std::move(batch));
  }
  changed_.notify_one();
}

void RecordFeed::Finish() {
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_one();
}

bool RecordFeed::WaitForBatch(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, wait, [this] { return finished_ || !batches_.empty(); });
}

std::optional<std::u16string> RecordFeed::NextBatch() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return finished_ || !batches_.empty(); });
  if (batches_.empty()) return std::nullopt;
  std::u16string batch = std::move(batches_.front());
  batches_.pop_front();
  return batch;
}

}  // namespace adif2tabulon
