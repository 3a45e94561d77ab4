/*
 * Looks at each followed log in turn, all of them adding to one run state, and gathers the steps
 * into one result. The record count taken before the first log marks where the new records begin.
 */
#include "following/followed_logs.h"

#include <cstring>

#include "files/files.h"

namespace adif2tabulon {

FollowedLogs::FollowedLogs(const std::vector<std::string>& files, RunState& state, LogPaths& paths)
    : state_(state) {
  for (const std::string& file : files) {
    followers_.emplace_back(file, std::string(files::FileNameOf(file)), state_, paths);
  }
}

FollowedLook FollowedLogs::Look(bool wsjtx) {
  FollowedLook found;
  const std::size_t recordsBefore = state_.RecordCount();
  for (LogFollower& follower : followers_) {
    found.steps.push_back(follower.Look(wsjtx));
    // When several logs give a contact in one look, the later log in the list wins.
    if (found.steps.back().lastContact) lastContact_ = found.steps.back().lastContact;
  }
  found.contacts = state_.RecordCount();
  found.lastContact = lastContact_;
  // With 100 records before and 103 after, this copies 100 to 102.
  for (std::size_t number = recordsBefore; number < found.contacts; ++number) {
    const std::string_view record = state_.RecordAt(number);
    std::memcpy(found.newRecords.AddRecord(record.size(), 0), record.data(), record.size());
  }
  return found;
}

}  // namespace adif2tabulon
