#include "window/window_logic.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>

#include "conversion/errors.h"
#include "files/files.h"
#include "reading/adif_reader.h"
#include "window/display_text.h"
#include "window/record_feed.h"
#include "writing/output_writers.h"

namespace adif2tabulon {
namespace {

std::filesystem::path FromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The error box text of a file that failed among several: its name first, then what went wrong.
class DroppedFileError : public Error {
 public:
  DroppedFileError(const std::string& path, const std::string& text)
      : Error(std::string(files::FileNameOf(path)) + ": " + text) {}
  std::string DisplayText() const override { return what(); }
};

constexpr std::chrono::milliseconds kLongestUnanswered{50};
// How long the record box may take over one slice of records before the window answers the
// system again; with the painting that follows, about a tenth of a second.
constexpr std::chrono::milliseconds kSliceTime{70};
constexpr std::size_t kFirstSliceRecords = 32;

// What the record box takes over a slice of its own, whatever the slice holds: the time a line
// through the slices' sizes and times gives for no records, fitted by least squares, the latest
// slices weighing most. Only slices of different sizes can tell it apart from the records' time
// (a batch's short tail is one), so while the last few were alike it stays as last fitted.
class BoxOwnTime {
 public:
  void Add(std::size_t records, std::chrono::steady_clock::duration took) {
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
      secondsPerSlice_ =
          std::clamp(meanSeconds - together / spread * meanRecords, 0.0, meanSeconds);
    }
  }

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

// Hands batches of records to the record box in slices of whole records, answering the system
// after each. Each slice holds as many records as the box takes kSliceTime over, its own time
// included, at most twice the last slice. A box whose own time passes half of kSliceTime would
// so get ever fewer records and take its own time over each: there the records get as long as
// the box's own time (at most twice kSliceTime), and the whole fill stays within about twice
// the box's time for the records.
class RecordSlices {
 public:
  explicit RecordSlices(WindowControls& controls)
      : controls_(controls), lineBreak_(controls.RecordBoxLineBreak()) {}

  void Show(std::u16string_view batch) {
    while (!batch.empty()) {
      const auto [end, records] = EndOfRecords(batch);
      const auto start = std::chrono::steady_clock::now();
      controls_.AppendToRecordBox(batch.substr(0, end));
      const auto took = std::chrono::steady_clock::now() - start;
      ownTime_.Add(records, took);
      if (records == recordsPerSlice_) Fit(took);  // not after a batch's short tail
      batch.remove_prefix(end);
      controls_.HandleMessagesWhileBusy();
    }
  }

 private:
  // Where the slice's records end in `batch` (just before the next record's line break; a batch
  // after the first starts with one), and how many records that is.
  std::pair<std::size_t, std::size_t> EndOfRecords(std::u16string_view batch) const {
    std::size_t from = batch.starts_with(lineBreak_) ? lineBreak_.size() : 0;
    for (std::size_t records = 1;; ++records) {
      const std::size_t next = batch.find(lineBreak_, from);
      if (next == std::u16string_view::npos) return {batch.size(), records};
      if (records == recordsPerSlice_) return {next, records};
      from = next + lineBreak_.size();
    }
  }

  // `took` is the last slice's time, for recordsPerSlice_ records. A record's time is what is
  // left of it after the box's own (at most nine tenths of it). Since a fitted own time may be
  // off, the slice is also held to what the last one's pace, own time and all, would take over
  // the box's own time and the records' together.
  void Fit(std::chrono::steady_clock::duration took) {
    const double sliceTime = std::chrono::duration<double>(kSliceTime).count();
    const double lastTime = std::max(std::chrono::duration<double>(took).count(), 1e-9);
    const double last = static_cast<double>(recordsPerSlice_);
    const double ownTime = ownTime_.Seconds();
    const double perRecord = std::max((lastTime - std::min(ownTime, 0.9 * lastTime)) / last, 1e-9);
    const double forRecords = std::min(std::max(sliceTime - ownTime, ownTime), 2 * sliceTime);
    const double records =
        std::min(forRecords / perRecord, (ownTime + forRecords) / lastTime * last);
    recordsPerSlice_ = static_cast<std::size_t>(std::clamp(records, 1.0, 2 * last));
  }

  WindowControls& controls_;
  const std::u16string_view lineBreak_;
  BoxOwnTime ownTime_;
  std::size_t recordsPerSlice_ = kFirstSliceRecords;
};

// For the length of a conversion: the busy cursor shows and no second conversion starts.
class Busy {
 public:
  Busy(WindowControls& controls, bool& converting) : controls_(controls), converting_(converting) {
    converting_ = true;
    controls_.ShowBusyCursor();
  }
  ~Busy() {
    controls_.RestoreCursor();
    converting_ = false;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  WindowControls& controls_;
  bool& converting_;
};

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code unknown;
  return std::filesystem::equivalent(a, b, unknown);
}

}  // namespace

void WindowLogic::StartWith(const std::vector<std::string>& files,
                            const std::string& programFolder) {
  Guarded([&] {
    // Absolute now: each conversion makes its file's folder the current one.
    for (const std::string& file : files) {
      startFiles_.push_back(Utf8(std::filesystem::absolute(FromUtf8(file))));
    }
    if (!startFiles_.empty() &&
        SameFolder(std::filesystem::current_path(), FromUtf8(programFolder))) {
      workFolder_ = Utf8(FromUtf8(startFiles_.front()).parent_path());
    }
  });
}

void WindowLogic::ConvertStartFiles() {
  const std::vector<std::string> files = std::move(startFiles_);
  startFiles_.clear();
  if (!files.empty()) ConvertDropped(files);
}

void WindowLogic::Activated() {
  if (!runState_) Guarded([this] { CreateRunState(); });
}

void WindowLogic::CreateRunState() {
  runState_ = workFolder_ ? RunState::Create(*workFolder_) : RunState::Create();
}

void WindowLogic::ChooseAndConvert() {
  if (converting_) return;
  Guarded([this] {
    const auto chosen = openDialog_.Execute(files::CurrentFolder());
    if (chosen) Convert(*chosen);
  });
}

void WindowLogic::ConvertDropped(const std::vector<std::string>& files) {
  if (converting_) return;
  Guarded([&] {
    for (const std::string& file : files) {
      try {
        Convert(file);
      } catch (...) {
        if (files.size() == 1) throw;
        throw DroppedFileError(file, ErrorTextOfCurrentException());
      }
    }
  });
}

void WindowLogic::Convert(const std::string& path) {
  if (!runState_) CreateRunState();
  // As with the Windows file dialog, the chosen file's folder becomes the current one, so the
  // next dialog opens there; the logs still go to the run's work folder. A folder that does not
  // exist cannot become current; reading the file then reports it as not found.
  std::error_code folderMissing;
  std::filesystem::current_path(std::filesystem::absolute(FromUtf8(path)).parent_path(),
                                folderMissing);
  controls_.RepaintNow();
  const Busy busy(controls_, converting_);
  LoadShowingRecords(path);
  SaveOutputFiles(*runState_, controls_);
}

void WindowLogic::LoadShowingRecords(const std::string& path) {
  // Cleared before the file is opened: a file that cannot be read leaves the box empty.
  controls_.ClearRecordBox();
  // A record is shorter than the contact it comes from in a log as loggers write them.
  std::error_code sizeUnknown;
  const std::uintmax_t logSize = std::filesystem::file_size(FromUtf8(path), sizeUnknown);
  if (!sizeUnknown) controls_.ExpectRecordText(logSize);
  RecordFeed feed(controls_.RecordBoxLineBreak());
  std::exception_ptr failure;
  {
    const std::jthread reader([&] {
      try {
        LoadAdifFile(path, *runState_, feed);
      } catch (...) {
        failure = std::current_exception();
      }
      feed.Finish();
    });
    RecordSlices slices(controls_);
    for (;;) {
      // The window answers at least ten times a second however long the log takes to read.
      while (!feed.WaitForBatch(kLongestUnanswered)) controls_.HandleMessagesWhileBusy();
      const auto batch = feed.NextBatch();
      if (!batch) break;
      slices.Show(*batch);
    }
  }
  if (failure) {
    // Nothing of a file that fails goes into the logs, so none of its records stay shown beside
    // the paths of the logs as they are.
    controls_.ClearRecordBox();
    std::rethrow_exception(failure);
  }
  controls_.RecordBoxFilled();
}

template <typename Work>
void WindowLogic::Guarded(Work work) {
  std::u16string text;
  try {
    work();
    return;
  } catch (...) {
    text = ForDisplay(ErrorTextOfCurrentException());
  }
  errorBox_.Show(kApplicationTitle, text);
}

}  // namespace adif2tabulon
