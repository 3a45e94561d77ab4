#pragma once

// The logs followed into one run, looked at together: what one look at all of them found, for
// the window and the command line alike.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "following/log_follower.h"
#include "reading/adif_reader.h"
#include "state/record_store.h"
#include "state/run_state.h"
#include "writing/log_paths.h"

namespace adif2tabulon {

// What one look at every followed log found.
struct FollowedLook {
  // Each log's look, in the order the logs were given.
  std::vector<FollowStep> steps;
  // The contacts the run gained, as the CSV log holds them.
  RecordChunk newRecords;
  // How many contacts the run holds after the look.
  std::size_t contacts = 0;
  // The last contact a followed log gave, in this look or an earlier one.
  std::optional<LastContact> lastContact;
};

class FollowedLogs {
 public:
  // Follows each of `files` into `state`, showing the paths written in `paths`.
  FollowedLogs(const std::vector<std::string>& files, RunState& state, LogPaths& paths);

  // Looks at every log, writing the WSJT-X log too when `wsjtx` says so.
  FollowedLook Look(bool wsjtx);

 private:
  RunState& state_;
  std::deque<LogFollower> followers_;  // a deque: a follower is neither copied nor moved
  std::optional<LastContact> lastContact_;
};

}  // namespace adif2tabulon
