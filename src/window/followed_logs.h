#pragma once

// The logs the window follows, looked at on a thread of their own so that no read of a log and
// no write of the Tabulon logs holds the window: the window starts a look, answers the system
// meanwhile, and takes in what the look found once it is over.

#include <chrono>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "following/log_follower.h"
#include "state/run_state.h"
#include "writing/log_paths.h"

namespace adif2tabulon {

// What the path boxes were told during a look, to be told again on the window's thread.
class NotedPaths : public LogPaths {
 public:
  explicit NotedPaths(bool wsjtxTicked = false) : wsjtxTicked_(wsjtxTicked) {}

  void SetCsvPath(const std::string& path) override { csvPath_ = path; }
  bool WsjtxFormatTicked() const override { return wsjtxTicked_; }
  void ShowWsjtxPath() override { wsjtxShown_ = true; }
  void SetWsjtxPath(const std::string& path) override { wsjtxPath_ = path; }

  // Tells `paths` what these were told, in the order a write tells it.
  void PassTo(LogPaths& paths) const;

 private:
  bool wsjtxTicked_;
  std::optional<std::string> csvPath_;
  bool wsjtxShown_ = false;
  std::optional<std::string> wsjtxPath_;
};

// What one look at every followed log found.
struct FollowedLook {
  // The contacts the run gained, as the record box shows them, a line break between two.
  std::u16string records;
  // Failures not reported before, each worded for the error box.
  std::vector<std::string> failures;
  NotedPaths paths;
};

class FollowedLogs {
 public:
  // Follows each of `files` into `state`, which only the looks touch while one is going on.
  FollowedLogs(const std::vector<std::string>& files, RunState& state);
  // Waits for a look still going on: the write in progress ends first.
  ~FollowedLogs();
  FollowedLogs(const FollowedLogs&) = delete;
  FollowedLogs& operator=(const FollowedLogs&) = delete;

  // Starts a look at every log, writing with the "WSJT-X format" option as `wsjtxTicked` says;
  // the records come with `lineBreak` between them.
  void StartLook(bool wsjtxTicked, std::u16string_view lineBreak);
  bool Looking() const { return look_.valid(); }
  // Waits at most `wait` for the look going on to end; says whether it has.
  bool LookEnded(std::chrono::milliseconds wait) const;
  // What the ended look found; rethrows what it failed with beyond the followers' own reports.
  FollowedLook TakeLook();

 private:
  FollowedLook Look(bool wsjtxTicked, const std::u16string& lineBreak);

  RunState& state_;
  NotedPaths paths_;
  std::deque<LogFollower> followers_;  // each holds on to `paths_`
  std::future<FollowedLook> look_;
};

}  // namespace adif2tabulon
