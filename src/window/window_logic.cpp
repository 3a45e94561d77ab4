#include "window/window_logic.h"

#include <optional>
#include <utility>

#include "files/files.h"
#include "following/wsjtx_log.h"
#include "record/errors.h"
#include "window/display_text.h"
#include "window/raised.h"
#include "window/shown_conversion.h"
#include "writing/held_logs.h"

namespace adif2tabulon {
namespace {

// The error box text of a file that failed among several: its name first, then what went wrong.
class DroppedFileError : public Error {
 public:
  DroppedFileError(const std::string& path, const std::string& text)
      : Error(std::string(files::FileNameOf(path)) + ": " + text) {}
  std::string DisplayText() const override { return what(); }
};

// For the length of a conversion: the busy cursor shows and no second conversion starts.
class Busy {
 public:
  Busy(WindowControls& controls, bool& converting) : controls_(controls), converting_(converting) {
    controls_.ShowBusyCursor();
  }
  ~Busy() { controls_.RestoreCursor(); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  WindowControls& controls_;
  Raised converting_;
};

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

}  // namespace

WindowLogic::~WindowLogic() = default;

void WindowLogic::StartWith(const std::vector<std::string>& arguments,
                            const std::string& programFolder) {
  Guarded([&] {
    std::vector<std::string> files = arguments;
    const bool follow = !files.empty() && files.front() == kFollowArgument;
    if (follow) files = LogsToFollow({files.begin() + 1, files.end()});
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
    followed_ = std::make_unique<FollowDisplay>(files, *runState_, controls_, status_, converting_,
                                                recordsShown_);
  });
}

void WindowLogic::FollowTick(std::chrono::steady_clock::time_point now) {
  if (!followed_ || converting_ || handling_) return;
  Guarded([&] { followed_->Tick(now); });
}

void WindowLogic::FinishFollowLook() {
  if (followed_) followed_->FinishLook();
}

void WindowLogic::Activated() {
  if (!runState_) Guarded([this] { CreateRunState(); });
}

void WindowLogic::CreateRunState() {
  runState_ = workFolder_ ? RunState::Create(*workFolder_, std::make_unique<HeldLogs>())
                          : RunState::Create(std::make_unique<HeldLogs>());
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
  try {
    const LoadSummary summary =
        ConvertShowingRecords(path, *runState_, controls_, status_, recordsShown_);
    status_.Show(ConversionStatus(files::FileNameOf(path), summary));
  } catch (...) {
    status_.Show(FailedConversionStatus(files::FileNameOf(path), ErrorTextOfCurrentException()));
    throw;
  }
}

void WindowLogic::StatusDetailsAsked() {
  if (converting_ || status_.Shown().line.empty()) return;
  const Raised handling(handling_);
  Guarded([this] { errorBox_.ShowInformation(kApplicationTitle, status_.WholeText()); });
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
