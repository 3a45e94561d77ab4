#pragma once

// What the main window's handlers do, apart from any toolkit: the Qt window and the Win32 window
// both call this, and keep only what their toolkit needs.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/run_state.h"
#include "window/followed_logs.h"
#include "writing/log_paths.h"

namespace adif2tabulon {

// Error boxes carry this title; it is also the name the desktop and the task bar show.
inline constexpr char16_t kApplicationTitle[] = u"ADIF to Tabulon File Converter";

// Given first when the program starts, the logs given after it (or WSJT-X's own) are followed.
inline constexpr char kFollowArgument[] = "--follow";
// How often the window's timer calls WindowLogic::FollowTick while it follows, and how often
// the followed logs are looked at.
inline constexpr std::chrono::milliseconds kFollowTick{100};
inline constexpr std::chrono::seconds kFollowInterval{1};

// The file-open dialog, replaceable so that tests can choose a file without a person.
class OpenDialog {
 public:
  virtual ~OpenDialog() = default;
  // The chosen file's path in UTF-8, or nullopt when the user cancels. The file need not exist.
  virtual std::optional<std::string> Execute(const std::string& initialFolder) = 0;
};

// The error box, replaceable so that tests can read what it would show.
class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  // A modal box with an error icon and an OK button.
  virtual void Show(std::u16string_view title, std::u16string_view text) = 0;
};

// The controls a conversion reaches, as each toolkit provides them. The path boxes and the
// option come from LogPaths; paths there are UTF-8.
class WindowControls : public LogPaths {
 public:
  // What ends a line in the record box.
  virtual std::u16string_view RecordBoxLineBreak() const = 0;
  virtual void ClearRecordBox() = 0;
  // The records about to be shown will take about `characters`; a box that would otherwise
  // grow its memory at every slice takes it at once. Only a hint: more may come.
  virtual void ExpectRecordText(std::uintmax_t characters) { static_cast<void>(characters); }
  // Appends text at the end of the record box as it is; line breaks come with the text. A
  // conversion hands its records over in slices of whole records and handles the window's
  // messages between them, so a slow box keeps the window answering.
  virtual void AppendToRecordBox(std::u16string_view text) = 0;
  // Every record of the conversion has been appended.
  virtual void RecordBoxFilled() {}
  // Records were added after those shown already: the box shows its last record.
  virtual void ShowLastRecord() {}
  // The window's caption, which names the logs it follows.
  virtual void SetCaption(std::u16string_view caption) { static_cast<void>(caption); }
  // Paints what needs painting now, such as the part a closed dialog covered, without taking
  // input.
  virtual void RepaintNow() = 0;
  // Answers the system while a conversion runs: paints what was uncovered and keeps the window
  // responding, while input that could start another conversion is dropped.
  virtual void HandleMessagesWhileBusy() {}
  virtual void ShowBusyCursor() = 0;
  virtual void RestoreCursor() = 0;
};

class WindowLogic {
 public:
  WindowLogic(WindowControls& controls, OpenDialog& openDialog, ErrorBox& errorBox)
      : controls_(controls), openDialog_(openDialog), errorBox_(errorBox) {}

  WindowLogic(const WindowLogic&) = delete;
  WindowLogic& operator=(const WindowLogic&) = delete;
  // A look at the followed logs still going on ends first, with its write.
  ~WindowLogic();

  // The arguments the program was given when it started: files, as Windows gives a log dropped
  // on its icon and a file manager one opened with it, or kFollowArgument and the files to
  // follow (none: WSJT-X's own log); called before the window is shown. `programFolder` is the
  // folder of the program itself: started there, as Windows starts a program from its icon, the
  // logs go to the first file's folder, since a user may not write beside an installed program.
  void StartWith(const std::vector<std::string>& arguments, const std::string& programFolder);
  // Converts the files given at start as if they had been dropped, once, or starts following
  // them; the window calls it when it has been activated for the first time and its activation
  // has been handled.
  void ConvertStartFiles();

  // Whether the program was started to follow logs: the window then calls FollowTick every
  // kFollowTick.
  bool Following() const { return following_; }
  // The window's timer: takes in a look at the followed logs once it is over (its new contacts
  // shown at the end of the record box, its failures in the error box) and starts the next when
  // kFollowInterval has passed since the last began. `now` is the steady clock's time.
  void FollowTick(std::chrono::steady_clock::time_point now);
  // Waits for a look going on, answering the system, and takes it in.
  void FinishFollowLook();

  // The window took the focus. The run state is created on the first activation only, though
  // toolkits report every return of the focus.
  void Activated();
  // Lets the user choose an ADIF file, converts it and writes the logs.
  void ChooseAndConvert();
  // Converts the files one after another until one fails. When several were dropped, the error
  // box names the file that failed.
  void ConvertDropped(const std::vector<std::string>& files);

  // The run state, once the window has been activated.
  const std::optional<RunState>& CurrentRunState() const { return runState_; }

 private:
  void CreateRunState();
  void Convert(const std::string& path);
  void ShowFollowedLook(const FollowedLook& look);
  void LoadShowingRecords(const std::string& path);
  // Runs a handler's work; an error ends the work and is shown in the error box, as the
  // message loop of a Windows program would.
  template <typename Work>
  void Guarded(Work work);

  WindowControls& controls_;
  OpenDialog& openDialog_;
  ErrorBox& errorBox_;
  std::optional<RunState> runState_;
  // While a conversion runs the window still answers the system; a second one waits for no one.
  bool converting_ = false;
  std::vector<std::string> startFiles_;
  // Where the logs go instead of the current folder, when the program was started in its own.
  std::optional<std::string> workFolder_;
  // Whether the record box shows any record.
  bool recordsShown_ = false;
  // A handler runs (a dialog may be open): the followed logs wait.
  bool handling_ = false;
  bool followTicking_ = false;
  // Started with kFollowArgument: the files given at start are followed.
  bool following_ = false;
  std::chrono::steady_clock::time_point nextLook_{};
  // Last: it uses the run state until its look is over.
  std::unique_ptr<FollowedLogs> followed_;
};

}  // namespace adif2tabulon
