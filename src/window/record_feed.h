#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "reading/record_box.h"
#include "writing/log_paths.h"

namespace adif2tabulon {

// Carries what a conversion on a second thread shows to the window's thread, in the order shown:
// its records, already decoded for display, so that filling the record box overlaps with reading
// the log, and the paths of its logs, since only the window's thread may touch the path boxes.
class RecordFeed : public RecordBox, public LogPaths {
 public:
  // One thing to show.
  struct Shown {
    enum class What { kRecords, kCsvPath, kWsjtxPath };
    What what;
    // For kRecords: a batch to append to the box as it is (every batch but the first starts
    // with a line break).
    std::u16string records;
    std::size_t recordCount = 0;
    // For the paths.
    std::string path;

    // Shows a path in `paths`.
    void ShowPathIn(LogPaths& paths) const;
  };

  // `lineBreak` goes between two records, as the record box wants its lines ended.
  explicit RecordFeed(std::u16string_view lineBreak) : lineBreak_(lineBreak) {}

  // Converting thread. The window clears its box itself before reading starts.
  void ClearRecords() override {}
  void AppendRecords(std::span<const std::string_view> records) override;
  void SetCsvPath(const std::string& path) override;
  void SetWsjtxPath(const std::string& path) override;
  // Converting thread: nothing more will come.
  void Finish();
  // Converting thread: waits until the window's thread has taken everything added so far, or
  // stopped taking, so that what follows (a log written) comes after it has been shown.
  void WaitUntilTaken();

  // Window thread: the next thing to show, or nullopt when nothing is waiting (once finished,
  // when everything has been taken).
  std::optional<Shown> Next();
  // Window thread: waits at most `wait` for something to show or the end; says whether either
  // has come, so that the window can answer the system between waits.
  bool WaitForMore(std::chrono::milliseconds wait);
  // Window thread: how many records have been added so far, shown or waiting.
  std::size_t RecordsAdded();
  // Window thread: nothing more will be taken; a wait for it ends.
  void StopTaking();

 private:
  void Add(Shown shown);

  const std::u16string lineBreak_;
  bool anyRecord_ = false;  // converting thread only
  std::mutex mutex_;
  std::condition_variable added_;  // something to show, or the end
  std::condition_variable taken_;  // the window's thread took something, or stopped taking
  std::deque<Shown> waiting_;
  std::size_t recordsAdded_ = 0;
  bool finished_ = false;
  bool takingStopped_ = false;
};

}  // namespace adif2tabulon
