#pragma once

// How the program words what following found, in one place: the command line prints each piece
// of news on standard error, the window's status line shows the one that most needs the
// operator, with its whole text one click away.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "following/followed_logs.h"

namespace adif2tabulon {

// One thing a look found worth telling.
struct FollowNews {
  // Rising in how much it needs the operator: a failure most, then a log gone missing.
  enum class Kind { kNewContacts, kReadAgain, kWaiting, kFailure };
  Kind kind;
  // What the command line prints: a line of a running account, naming the log by its path.
  std::string told;
  // What the status line shows while following: where following stands, in brief.
  std::string line;
  // The whole of it, when the line holds less; empty otherwise.
  std::string details;
  // A failure that left the CSV log in place: only the WSJT-X log could not be written.
  bool csvLogWritten = false;
};

class FollowWords {
 public:
  // Words the looks at the logs `files`.
  explicit FollowWords(const std::vector<std::string>& files);

  // "Following wsjtx_log.adi", before the first look.
  std::string Starting() const;
  // What `look`, which ended at `timeOfDay` ("20:35"), found worth telling, in the order it came
  // about, log by log.
  std::vector<FollowNews> News(const FollowedLook& look, std::string_view timeOfDay) const;

 private:
  FollowNews NewContacts(const FollowedLook& look, const FollowStep& step,
                         std::string_view timeOfDay) const;

  std::string names_;
};

// The news the status line shows: the one that most needs the operator.
std::optional<FollowNews> Weightiest(const std::vector<FollowNews>& news);

// The time of day now on this computer's clock, as "20:35".
std::string TimeOfDayNow();

}  // namespace adif2tabulon
