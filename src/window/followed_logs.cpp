#include "window/followed_logs.h"

#include <utility>

#include "files/files.h"
#include "window/display_text.h"

namespace adif2tabulon {

FollowedLogs::FollowedLogs(const std::vector<std::string>& files, RunState& state,
                           std::u16string_view lineBreak)
    : state_(state), lineBreak_(lineBreak), paths_(lineBreak) {
  for (const std::string& file : files) {
    names_.emplace_back(files::FileNameOf(file));
    followers_.emplace_back(file, names_.back(), state_, paths_);
  }
}

FollowedLogs::~FollowedLogs() {
  if (look_.valid()) look_.wait();
}

void FollowedLogs::StartLook(bool wsjtx) {
  look_ = std::async(std::launch::async, &FollowedLogs::Look, this, wsjtx);
}

bool FollowedLogs::LookEnded(std::chrono::milliseconds wait) const {
  return look_.wait_for(wait) == std::future_status::ready;
}

FollowedLook FollowedLogs::TakeLook(LogPaths& paths) {
  FollowedLook look = look_.get();
  while (const auto shown = paths_.Next()) shown->ShowPathIn(paths);
  return look;
}

FollowedLook FollowedLogs::Look(bool wsjtx) {
  // The option as it stands when the look starts counts for every write of the look.
  FollowedLook found;
  const std::size_t recordsBefore = state_.RecordCount();
  for (std::size_t i = 0; i < followers_.size(); ++i) {
    found.steps.push_back({names_[i], followers_[i].Look(wsjtx)});
  }
  found.contacts = state_.RecordCount();
  if (found.contacts != 0) found.lastRecord = state_.RecordAt(found.contacts - 1);
  // Decoded here rather than on the window's thread: a first look may bring a whole log.
  for (std::size_t number = recordsBefore; number < state_.RecordCount(); ++number) {
    if (number != recordsBefore) found.records += lineBreak_;
    AppendForDisplay(state_.RecordAt(number), found.records);
  }
  return found;
}

}  // namespace adif2tabulon
