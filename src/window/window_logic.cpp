#include "window/window_logic.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "conversion/errors.h"
#include "files/files.h"
#include "following/wsjtx_log.h"
#include "reading/adif_reader.h"
#include "window/display_text.h"
#include "window/form_layout.h"
#include "window/record_feed.h"
#include "window/record_slices.h"
#include "writing/output_writers.h"

namespace adif2tabulon {
namespace {

// The error box text of a file that failed among several: its name first, then what went wrong.
class DroppedFileError : public Error {
 public:
  DroppedFileError(const std::string& path, const std::string& text)
      : Error(std::string(files::FileNameOf(path)) + ": " + text) {}
  std::string DisplayText() const override { return what(); }
};

constexpr std::chrono::milliseconds kLongestUnanswered{50};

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

// What follows the last slice of a batch: answering the system, as between two slices, or
// nothing, the caller going back to the window's own message loop at once.
enum class AfterLastSlice { kAnswer, kReturn };

// Hands a batch of records to the record box in slices of whole records, sized by `slices` from
// the box's times so far, and answers the system after each.
void ShowInSlices(std::u16string_view batch, RecordSlices& slices, WindowControls& controls,
                  AfterLastSlice afterLast = AfterLastSlice::kAnswer) {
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

// Sets a flag for as long as it lives, and puts it back as it was.
class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
  ~Raised() { flag_ = before_; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
  bool before_;
};

// The form's caption while it follows `files`: their names after the form's own caption.
std::u16string FollowingCaption(const std::vector<std::string>& files) {
  std::u16string caption(layout::kFormCaption);
  caption += u" \u2014 following ";
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i != 0) caption += u", ";
    AppendForDisplay(files::FileNameOf(files[i]), caption);
  }
  return caption;
}

// Whether the program was started in its own folder, `programFolder`. A folder the system cannot
// tell about is not taken for the program's: the logs then go to the current folder, as after
// any other start.
bool StartedIn(const std::string& programFolder) {
  const std::string current = files::CurrentFolder();
  try {
    const auto here = files::FolderStatusOf(current);
    const auto program = files::FolderStatusOf(programFolder);
    return here && program && here->SameFileAs(*program);
  } catch (const files::SystemError&) {
    return false;
  }
}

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

}  // namespace

WindowLogic::~WindowLogic() = default;

void WindowLogic::StartWith(const std::vector<std::string>& arguments,
                            const std::string& programFolder) {
  Guarded([&] {
    std::vector<std::string> files = arguments;
    const bool follow = !files.empty() && files.front() == kFollowArgument;
    if (follow) {
      files.erase(files.begin());
      if (files.empty()) files.push_back(WsjtxLogPath());
    }
    // Absolute now: each conversion makes its file's folder the current one.
    for (const std::string& file : files) startFiles_.push_back(files::AbsolutePath(file));
    if (!startFiles_.empty() && StartedIn(programFolder)) {
      workFolder_ = files::FolderOf(startFiles_.front());
    }
    if (follow) {
      following_ = true;
      controls_.SetCaption(FollowingCaption(startFiles_));
    }
  });
}

void WindowLogic::ConvertStartFiles() {
  const std::vector<std::string> files = std::move(startFiles_);
  startFiles_.clear();
  if (files.empty()) return;
  if (!following_) {
    ConvertDropped(files);
    return;
  }
  Guarded([&] {
    if (!runState_) CreateRunState();
    // The first look converts each log as it stands, as a drop would.
    followed_ = std::make_unique<FollowedLogs>(files, *runState_);
  });
}

void WindowLogic::FollowTick(std::chrono::steady_clock::time_point now) {
  if (!followed_ || converting_ || handling_ || followTicking_) return;
  const Raised ticking(followTicking_);
  Guarded([&] {
    if (followed_->Looking()) {
      if (!followed_->LookEnded(std::chrono::milliseconds(0))) return;
      ShowFollowedLook(followed_->TakeLook());
    }
    if (now >= nextLook_) {
      nextLook_ = now + kFollowInterval;
      followed_->StartLook(controls_.WsjtxFormatTicked(), controls_.RecordBoxLineBreak());
    }
  });
}

void WindowLogic::FinishFollowLook() {
  if (!followed_ || !followed_->Looking()) return;
  const Raised ticking(followTicking_);
  while (!followed_->LookEnded(kLongestUnanswered)) controls_.HandleMessagesWhileBusy();
  ShowFollowedLook(followed_->TakeLook());
}

void WindowLogic::ShowFollowedLook(const FollowedLook& look) {
  look.paths.PassTo(controls_);
  if (!look.records.empty()) {
    // No conversion starts while the records go into the box.
    const Raised showing(converting_);
    const bool addedToShown = recordsShown_;
    // A first look may bring a whole log: the box takes room for it at once, as for a drop.
    if (!addedToShown) controls_.ExpectRecordText(look.records.size());
    const std::u16string lineBreak(controls_.RecordBoxLineBreak());
    RecordSlices slices;
    // A contact or two fit in one slice, shown without answering the system in between, which
    // would drop the clicks and keys that came meanwhile.
    ShowInSlices(addedToShown ? lineBreak + look.records : look.records, slices, controls_,
                 AfterLastSlice::kReturn);
    recordsShown_ = true;
    if (addedToShown) {
      controls_.ShowLastRecord();
    } else {
      controls_.RecordBoxFilled();
    }
  }
  if (!look.failures.empty()) {
    std::string text;
    for (const std::string& failure : look.failures) {
      if (!text.empty()) text += "\n\n";
      text += failure;
    }
    errorBox_.Show(kApplicationTitle, ForDisplay(text));
  }
}

void WindowLogic::Activated() {
  if (!runState_) Guarded([this] { CreateRunState(); });
}

void WindowLogic::CreateRunState() {
  runState_ = workFolder_ ? RunState::Create(*workFolder_) : RunState::Create();
}

void WindowLogic::ChooseAndConvert() {
  if (converting_) return;
  const Raised handling(handling_);
  Guarded([this] {
    const auto chosen = openDialog_.Execute(files::CurrentFolder());
    if (chosen) Convert(*chosen);
  });
}

void WindowLogic::ConvertDropped(const std::vector<std::string>& files) {
  if (converting_) return;
  const Raised handling(handling_);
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
  // next dialog opens there; the logs still go to the run's work folder.
  const std::string folder = files::FolderOf(files::AbsolutePath(path));
  try {
    files::MakeCurrentFolder(folder);
  } catch (const files::SystemError&) {
    // A folder that does not exist (or may not be entered) cannot become current; reading the
    // file then reports it.
  }
  controls_.RepaintNow();
  const Busy busy(controls_, converting_);
  // The run is the look's until it is over.
  FinishFollowLook();
  LoadShowingRecords(path);
  SaveOutputFiles(*runState_, controls_);
}

void WindowLogic::LoadShowingRecords(const std::string& path) {
  // Cleared before the file is opened: a file that cannot be read leaves the box empty.
  controls_.ClearRecordBox();
  recordsShown_ = false;
  // A record is shorter than the contact it comes from in a log as loggers write them.
  if (const auto logSize = SizeOfLog(path)) controls_.ExpectRecordText(*logSize);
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
    RecordSlices slices;
    for (;;) {
      // The window answers at least ten times a second however long the log takes to read.
      while (!feed.WaitForBatch(kLongestUnanswered)) controls_.HandleMessagesWhileBusy();
      const auto batch = feed.NextBatch();
      if (!batch) break;
      ShowInSlices(*batch, slices, controls_);
      recordsShown_ = true;
    }
  }
  if (failure) {
    // Nothing of a file that fails goes into the logs, so none of its records stay shown beside
    // the paths of the logs as they are.
    controls_.ClearRecordBox();
    recordsShown_ = false;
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
