#pragma once

// The window's side of following logs: a look started on the window's timer every
// kFollowInterval, on a thread of its own so that no read of a log and no write of the Tabulon
// logs holds the window, and what each found shown once it is over: the new contacts at the end
// of the record box, the paths written in the path boxes, and in the status line what following
// is doing. A failure goes to the status line too: a station following unattended must not stall
// on a box waiting for a click while the next look would get through.

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "following/follow_words.h"
#include "following/followed_logs.h"
#include "state/run_state.h"
#include "window/record_feed.h"
#include "window/status_line.h"
#include "window/window_controls.h"

namespace adif2tabulon {

// How often the window's timer calls WindowLogic::FollowTick while it follows.
inline constexpr std::chrono::milliseconds kFollowTick{100};

// The form's caption while it follows `files`: their names after the form's own caption.
std::u16string FollowingCaption(const std::vector<std::string>& files);

class FollowDisplay {
 public:
  // Follows `files` into `state`, which only the looks touch while one is going on.
  // `converting` is raised while records go into the box, as for a conversion; `recordsShown`
  // says whether the box shows any record, and is kept true to it.
  FollowDisplay(const std::vector<std::string>& files, RunState& state, WindowControls& controls,
                StatusLine& status, bool& converting, bool& recordsShown);
  // Waits for a look still going on: the write in progress ends first.
  ~FollowDisplay();
  FollowDisplay(const FollowDisplay&) = delete;
  FollowDisplay& operator=(const FollowDisplay&) = delete;

  // The window's timer: takes in a look once it is over and starts the next when kFollowInterval
  // has passed since the last began. `now` is the steady clock's time.
  void Tick(std::chrono::steady_clock::time_point now);
  // Waits for a look going on, answering the system, and takes it in.
  void FinishLook();

 private:
  // A look, and its new contacts as the record box shows them, a line break between two:
  // decoded on the look's thread, as a first look may bring a whole log.
  struct ShownLook {
    FollowedLook look;
    std::u16string records;
  };

  ShownLook Look(bool wsjtx);
  void Show(const ShownLook& shown);

  WindowControls& controls_;
  StatusLine& status_;
  const FollowWords words_;
  bool& converting_;
  bool& recordsShown_;
  const std::u16string lineBreak_;  // of the record box, for the look's thread
  bool ticking_ = false;
  std::chrono::steady_clock::time_point nextLook_{};
  // The paths the looks' writes show, on their way to the window's thread.
  RecordFeed paths_;
  FollowedLogs followed_;        // holds on to `paths_`
  std::future<ShownLook> look_;  // last: it uses the run state until it is over
};

}  // namespace adif2tabulon
