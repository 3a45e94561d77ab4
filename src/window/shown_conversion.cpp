#include "window/shown_conversion.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "converting/log_conversion.h"
#include "files/files.h"
#include "window/record_feed.h"
#include "window/record_slices.h"

namespace adif2tabulon {
namespace {

// The log's size, when the system tells it. A log it cannot tell about is left to reading, which
// reports why in the program's own words.
std::optional<std::uint64_t> SizeOfLog(const std::string& path) {
  try {
    const auto status = files::StatusOf(path);
    if (status) return status->size;
  } catch (const files::SystemError&) {
    // The size is only a hint.
  }
  return std::nullopt;
}

// The path boxes as the converting thread reaches them: each path goes to the window's thread,
// and its log is written only once the window has taken it, after every record before it, as
// when the whole conversion ran on the window's thread.
class PathsShownBeforeWriting final : public LogPaths {
 public:
  explicit PathsShownBeforeWriting(RecordFeed& feed) : feed_(feed) {}

  void SetCsvPath(const std::string& path) override {
    feed_.SetCsvPath(path);
    feed_.WaitUntilTaken();
  }
  void SetWsjtxPath(const std::string& path) override {
    feed_.SetWsjtxPath(path);
    feed_.WaitUntilTaken();
  }

 private:
  RecordFeed& feed_;
};

// Tells the feed, however the window's thread leaves the conversion, that it takes no more.
class TakingStops {
 public:
  explicit TakingStops(RecordFeed& feed) : feed_(feed) {}
  ~TakingStops() { feed_.StopTaking(); }
  TakingStops(const TakingStops&) = delete;
  TakingStops& operator=(const TakingStops&) = delete;

 private:
  RecordFeed& feed_;
};

}  // namespace

LoadSummary ConvertShowingRecords(const std::string& path, RunState& state,
                                  WindowControls& controls, StatusLine& status,
                                  bool& recordsShown) {
  // Cleared before the file is opened: a file that cannot be read leaves the box empty.
  controls.ClearRecordBox();
  recordsShown = false;
  // A record is shorter than the contact it comes from in a log as loggers write them.
  if (const auto logSize = SizeOfLog(path)) controls.ExpectRecordText(*logSize);
  RecordFeed feed(controls.RecordBoxLineBreak());
  PathsShownBeforeWriting paths(feed);
  const SaveChoice choice{.wsjtx = controls.WsjtxFormatTicked()};
  std::exception_ptr failure;
  ConversionOutcome outcome;
  bool readWhole = false;
  bool filled = false;
  {
    const std::jthread converting([&] {
      LogConversion conversion(state, feed, paths);
      try {
        const LogSource log = LogSource::File(path);
        outcome = conversion.Run({&log, 1}, choice);
        readWhole = true;
      } catch (const ConversionFailure& error) {
        readWhole = error.WhenItFailed() == ConversionFailure::Stage::kSaving;
        failure = std::current_exception();
      } catch (...) {
        failure = std::current_exception();
      }
      feed.Finish();
    });
    const TakingStops takingStops(feed);  // before the thread is joined
    RecordSlices slices;
    std::size_t recordsInBox = 0;
    for (;;) {
      // The window answers at least ten times a second however long the log takes to convert.
      while (!feed.WaitForMore(kLongestUnanswered)) controls.HandleMessagesWhileBusy();
      const auto shown = feed.Next();
      if (!shown) break;
      if (shown->what == RecordFeed::Shown::What::kRecords) {
        ShowInSlices(shown->records, slices, controls);
        recordsShown = true;
        // A long fill under a slow box is not to be taken for a hang.
        recordsInBox += shown->recordCount;
        status.Show(FillingStatus(recordsInBox, feed.RecordsAdded()));
        continue;
      }
      // The logs are written once the log has been read: every record is in the box.
      if (!std::exchange(filled, true)) controls.RecordBoxFilled();
      shown->ShowPathIn(controls);
    }
  }
  if (readWhole) {
    if (!filled) controls.RecordBoxFilled();
  } else {
    // Nothing of a file that fails goes into the logs, so none of its records stay shown beside
    // the paths of the logs as they are.
    controls.ClearRecordBox();
    recordsShown = false;
  }
  if (failure) std::rethrow_exception(failure);
  return std::move(outcome.logs.front());
}

}  // namespace adif2tabulon
