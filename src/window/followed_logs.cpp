#include "window/followed_logs.h"

#include <utility>

#include "files/files.h"
#include "window/display_text.h"

namespace adif2tabulon {

void NotedPaths::PassTo(LogPaths& paths) const {
  if (csvPath_) paths.SetCsvPath(*csvPath_);
  if (wsjtxShown_) paths.ShowWsjtxPath();
  if (wsjtxPath_) paths.SetWsjtxPath(*wsjtxPath_);
}

FollowedLogs::FollowedLogs(const std::vector<std::string>& files, RunState& state) : state_(state) {
  for (const std::string& file : files) {
    followers_.emplace_back(file, std::string(files::FileNameOf(file)), state_, paths_);
  }
}

FollowedLogs::~FollowedLogs() {
  if (look_.valid()) look_.wait();
}

void FollowedLogs::StartLook(bool wsjtxTicked, std::u16string_view lineBreak) {
  look_ = std::async(std::launch::async, &FollowedLogs::Look, this, wsjtxTicked,
                     std::u16string(lineBreak));
}

bool FollowedLogs::LookEnded(std::chrono::milliseconds wait) const {
  return look_.wait_for(wait) == std::future_status::ready;
}

FollowedLook FollowedLogs::TakeLook() { return look_.get(); }

FollowedLook FollowedLogs::Look(bool wsjtxTicked, const std::u16string& lineBreak) {
  // The option as it stands when the look starts counts for every write of the look.
  paths_ = NotedPaths(wsjtxTicked);
  FollowedLook found;
  const std::size_t recordsBefore = state_.RecordCount();
  for (LogFollower& follower : followers_) {
    FollowStep step = follower.Look();
    if (step.failure) found.failures.push_back(std::move(*step.failure));
  }
  // Decoded here rather than on the window's thread: a first look may bring a whole log.
  for (std::size_t number = recordsBefore; number < state_.RecordCount(); ++number) {
    if (number != recordsBefore) found.records += lineBreak;
    AppendForDisplay(state_.RecordAt(number), found.records);
  }
  found.paths = paths_;
  return found;
}

}  // namespace adif2tabulon
