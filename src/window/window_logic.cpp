#include "window/window_logic.h"

#include <exception>
#include <filesystem>
#include <thread>

#include "conversion/errors.h"
#include "files/files.h"
#include "logfiles/adif_reader.h"
#include "logfiles/output_writers.h"
#include "window/display_text.h"
#include "window/record_feed.h"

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

class BusyCursor {
 public:
  explicit BusyCursor(WindowControls& controls) : controls_(controls) {
    controls_.ShowBusyCursor();
  }
  ~BusyCursor() { controls_.RestoreCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  WindowControls& controls_;
};

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code unknown;
  return std::filesystem::equivalent(a, b, unknown);
}

std::string DisplayTextOf(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Error*>(&error)) return own->DisplayText();
  return WithFullStop(error.what());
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
  Guarded([this] {
    const auto chosen = openDialog_.Execute(files::CurrentFolder());
    if (chosen) Convert(*chosen);
  });
}

void WindowLogic::ConvertDropped(const std::vector<std::string>& files) {
  Guarded([&] {
    for (const std::string& file : files) {
      try {
        Convert(file);
      } catch (const std::exception& error) {
        if (files.size() == 1) throw;
        throw DroppedFileError(file, DisplayTextOf(error));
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
  const BusyCursor busy(controls_);
  LoadShowingRecords(path);
  SaveOutputFiles(*runState_, controls_);
}

void WindowLogic::LoadShowingRecords(const std::string& path) {
  // Cleared before the file is opened: a file that cannot be read leaves the box empty.
  controls_.ClearRecordBox();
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
    while (auto batch = feed.NextBatch()) controls_.AppendToRecordBox(*batch);
  }
  controls_.RecordBoxFilled();
  // Every batch read before a failure is in the box by now; the failure goes on to the error box.
  if (failure) std::rethrow_exception(failure);
}

template <typename Work>
void WindowLogic::Guarded(Work work) {
  std::u16string text;
  try {
    work();
    return;
  } catch (const std::exception& error) {
    text = ForDisplay(DisplayTextOf(error));
  }
  errorBox_.Show(kApplicationTitle, text);
}

}  // namespace adif2tabulon
