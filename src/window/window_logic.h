#pragma once

// What the main window's handlers do, apart from any toolkit: the Qt window and the Win32 window
// both call this, and keep only what their toolkit needs.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/run_state.h"
#include "window/follow_display.h"
#include "window/status_line.h"
#include "window/window_controls.h"

namespace adif2tabulon {

// Given first when the program starts, the logs given after it (or WSJT-X's own) are followed.
inline constexpr char kFollowArgument[] = "--follow";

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
  // them; the window calls it once it has first been shown, active or not, minimized or not, and
  // its showing has been handled: a window started minimized or behind others is never
  // activated, and must still convert what it was given.
  void ConvertStartFiles();

  // Whether the program was started to follow logs: the window then calls FollowTick every
  // kFollowTick.
  bool Following() const { return following_; }
  // The window's timer: see FollowDisplay::Tick. `now` is the steady clock's time.
  void FollowTick(std::chrono::steady_clock::time_point now);
  // Waits for a look at the followed logs going on, answering the system, and takes it in.
  void FinishFollowLook();

  // The window took the focus. The run state is created on the first activation only, though
  // toolkits report every return of the focus.
  void Activated();
  // Lets the user choose an ADIF file, converts it and writes the logs.
  void ChooseAndConvert();
  // Converts the files one after another until one fails. When several were dropped, the error
  // box names the file that failed.
  void ConvertDropped(const std::vector<std::string>& files);

  // The operator asked for the whole of the status line (a click on it, or Enter on it).
  void StatusDetailsAsked();

  // The run state, once the window has been activated.
  const std::optional<RunState>& CurrentRunState() const { return runState_; }

 private:
  void CreateRunState();
  void Convert(const std::string& path);
  // Runs a handler's work; an error ends the work and is shown in the error box, as the
  // message loop of a Windows program would.
  template <typename Work>
  void Guarded(Work work);

  WindowControls& controls_;
  OpenDialog& openDialog_;
  ErrorBox& errorBox_;
  StatusLine status_{controls_};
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
  // Started with kFollowArgument: the files given at start are followed.
  bool following_ = false;
  // Last: it uses the run state until its look is over.
  std::unique_ptr<FollowDisplay> followed_;
};

}  // namespace adif2tabulon
