#pragma once

// What the status line says while the window follows logs: how many contacts the run holds and
// the last one, a log being waited for or read again, and a failure the looks keep trying past.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "following/log_follower.h"
#include "window/status_line.h"

namespace adif2tabulon {

// What one look at a followed log came to.
struct FollowedStep {
  std::string name;
  FollowStep step;
};

// What one look at every followed log found.
struct FollowedLook {
  // The contacts the run gained, as the record box shows them, a line break between two.
  std::u16string records;
  std::vector<FollowedStep> steps;
  // How many contacts the run holds after the look, and the last of them as the CSV log has it.
  std::size_t contacts = 0;
  std::string lastRecord;
};

class FollowStatus {
 public:
  // Follows the logs `files`.
  explicit FollowStatus(const std::vector<std::string>& files);

  // Before the first look.
  StatusText Starting() const;
  // What the line says after `look`, which ended at `timeOfDay` ("20:35"); nullopt when the line
  // stays as it is.
  std::optional<StatusText> After(const FollowedLook& look, std::string_view timeOfDay);

 private:
  StatusText Following(const FollowedLook& look) const;

  std::string names_;
};

// The time of day now on this computer's clock, as "20:35".
std::string TimeOfDayNow();

}  // namespace adif2tabulon
