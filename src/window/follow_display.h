#pragma once

// The window's side of following logs: a look started on the window's timer every
// kFollowInterval, and what each found shown once it is over: the new contacts at the end of the
// record box, the paths written in the path boxes, and in the status line what following is
// doing. A failure goes to the status line too: a station following unattended must not stall on
// a box waiting for a click while the next look would get through.

#include <chrono>
#include <string>
#include <vector>

#include "state/run_state.h"
#include "window/follow_status.h"
#include "window/followed_logs.h"
#include "window/status_line.h"
#include "window/window_controls.h"

namespace adif2tabulon {

// How often the window's timer calls WindowLogic::FollowTick while it follows.
inline constexpr std::chrono::milliseconds kFollowTick{100};

// The form's caption while it follows `files`: their names after the form's own caption.
std::u16string FollowingCaption(const std::vector<std::string>& files);

class FollowDisplay {
 public:
  // Follows `files` into `state`. `converting` is raised while records go into the box, as for a
  // conversion; `recordsShown` says whether the box shows any record, and is kept true to it.
  FollowDisplay(const std::vector<std::string>& files, RunState& state, WindowControls& controls,
                StatusLine& status, bool& converting, bool& recordsShown);

  // The window's timer: takes in a look once it is over and starts the next when kFollowInterval
  // has passed since the last began. `now` is the steady clock's time.
  void Tick(std::chrono::steady_clock::time_point now);
  // Waits for a look going on, answering the system, and takes it in.
  void FinishLook();

 private:
  void Show(const FollowedLook& look);

  WindowControls& controls_;
  StatusLine& status_;
  FollowStatus followStatus_;
  bool& converting_;
  bool& recordsShown_;
  bool ticking_ = false;
  std::chrono::steady_clock::time_point nextLook_{};
  FollowedLogs followed_;  // last: it uses the run state until its look is over
};

}  // namespace adif2tabulon
