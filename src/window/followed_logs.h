#pragma once

// The logs the window follows, looked at on a thread of their own so that no read of a log and
// no write of the Tabulon logs holds the window: the window starts a look, answers the system
// meanwhile, and takes in what the look found once it is over.

#include <chrono>
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "following/log_follower.h"
#include "state/run_state.h"
#include "window/follow_status.h"
#include "window/record_feed.h"
#include "writing/log_paths.h"

namespace adif2tabulon {

class FollowedLogs {
 public:
  // Follows each of `files` into `state`, which only the looks touch while one is going on; the
  // records found come with `lineBreak` between them.
  FollowedLogs(const std::vector<std::string>& files, RunState& state,
               std::u16string_view lineBreak);
  // Waits for a look still going on: the write in progress ends first.
  ~FollowedLogs();
  FollowedLogs(const FollowedLogs&) = delete;
  FollowedLogs& operator=(const FollowedLogs&) = delete;

  // Starts a look at every log, writing with the "WSJT-X format" option as `wsjtx` says.
  void StartLook(bool wsjtx);
  bool Looking() const { return look_.valid(); }
  // Waits at most `wait` for the look going on to end; says whether it has.
  bool LookEnded(std::chrono::milliseconds wait) const;
  // What the ended look found; rethrows what it failed with beyond the followers' own reports.
  // The paths of the logs it wrote are shown in `paths` first.
  FollowedLook TakeLook(LogPaths& paths);

 private:
  FollowedLook Look(bool wsjtx);

  RunState& state_;
  const std::u16string lineBreak_;
  // The paths the looks' writes show, on their way to the window's thread.
  RecordFeed paths_;
  std::vector<std::string> names_;     // of the logs, as messages name them
  std::deque<LogFollower> followers_;  // each holds on to `paths_`
  std::future<FollowedLook> look_;
};

}  // namespace adif2tabulon
