/*
 * Puts into words what a look at the followed logs found. After takes the finished look and the
 * time from its caller, and goes through the steps in three passes: contacts and logs read again,
 * then logs waited for, then failures. Each pass may overwrite what an earlier one chose, so a
 * failure in any log hides the other news. The names joined at construction serve both Starting
 * and Following.
 */
#include "window/follow_status.h"

#include <chrono>
#include <ctime>

#include "converting/conversion_report.h"
#include "files/files.h"
#include "window/display_text.h"

namespace adif2tabulon {
namespace {

// Column `index` of a CSV record as the program writes it, unquoted.
std::string CsvColumn(std::string_view record, std::size_t index) {
  std::size_t at = 0;
  // Each turn starts at the first byte of a column and ends on the comma after it or at the
  // record's end. Columns count from 0: of "x""y",z column 0 is x"y and column 1 is z.
  for (std::size_t column = 0;; ++column) {
    std::string value;
    if (at < record.size() && record[at] == '"') {
      for (++at; at < record.size(); ++at) {
        // The increment inside the test steps past the quote just met. If another quote follows,
        // the pair stands for one, which is appended below; otherwise the column is closed and
        // `at` already stands on the comma.
        if (record[at] == '"' && (++at == record.size() || record[at] != '"')) break;
        value += record[at];
      }
    } else {
      const std::size_t comma = std::min(record.find(',', at), record.size());
      value = record.substr(at, comma - at);
      at = comma;
    }
    if (column == index) return value;
    // A record with too few columns gives an empty string, just as an empty column does, so
    // callers cannot tell the two apart.
    if (at >= record.size()) return {};
    ++at;  // the comma
  }
}

// A system's description of a failure, without the full stop and line end it may end with.
std::string_view Trimmed(std::string_view cause) {
  // A whole run of such endings goes, so "Access is denied.\r\n" becomes "Access is denied" and
  // more words can follow on the same line.
  while (!cause.empty() && (cause.back() == '.' || cause.back() == '\n' || cause.back() == '\r' ||
                            cause.back() == ' ')) {
    cause.remove_suffix(1);
  }
  return cause;
}

StatusText FailureStatus(const FollowStep& step) {
  // The whole text is a click away; the line keeps to its first sentence.
  std::string line(Trimmed(std::string_view(*step.failure).substr(0, step.failure->find('\n'))));
  if (step.failedWriting && !step.unwrittenLog.empty()) {
    line = "Cannot write " + std::string(files::FileNameOf(step.unwrittenLog)) + ": " +
           std::string(Trimmed(step.whyUnwritten));
  }
  return {ForDisplay(line + "; trying again"), ForDisplay(*step.failure)};
}

}  // namespace

FollowStatus::FollowStatus(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (!names_.empty()) names_ += ", ";
    names_ += files::FileNameOf(file);
  }
}

StatusText FollowStatus::Starting() const { return {ForDisplay("Following " + names_), {}}; }

std::optional<StatusText> FollowStatus::After(const FollowedLook& look,
                                              std::string_view timeOfDay) {
  // Stays nullopt when no step reports anything, which leaves the line as it is.
  std::optional<StatusText> status;
  // The last word goes to what most needs the operator: a failure, then a missing log.
  for (const FollowedStep& followed : look.steps) {
    const FollowStep& step = followed.step;
    if (step.newContacts) {
      // Assigns the whole status afresh, so the held back note added next belongs to this log's
      // step, and a later log in the same pass replaces both.
      status = Following(look);
      if (step.heldBack != 0) {
        status->line +=
            ForDisplay("; the logs were written at " + std::string(timeOfDay) + " with " +
                       CountedInThousands(step.heldBack, "contact") + " held back");
      }
    }
    if (step.readAgain) {
      status =
          StatusText{ForDisplay(followed.name + " was replaced: read again from its start"), {}};
    }
  }
  for (const FollowedStep& followed : look.steps) {
    if (followed.step.waitingBegan) {
      status = StatusText{ForDisplay("Waiting for " + followed.name + " to appear"), {}};
    }
  }
  for (const FollowedStep& followed : look.steps) {
    if (followed.step.failure) status = FailureStatus(followed.step);
  }
  return status;
}

StatusText FollowStatus::Following(const FollowedLook& look) const {
  std::string line = "Following " + names_ + ": " + CountedInThousands(look.contacts, "contact");
  const std::string call = CsvColumn(look.lastRecord, 4);
  if (!call.empty()) {
    line += ", the last " + call;
    // Keeps hours and minutes: 20:35:10 becomes 20:35.
    const std::string time = CsvColumn(look.lastRecord, 1).substr(0, 5);
    if (!time.empty()) line += " at " + time;
  }
  return {ForDisplay(line), {}};
}

std::string TimeOfDayNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  const bool known = localtime_s(&local, &now) == 0;
#else
  const bool known = localtime_r(&now, &local) != nullptr;
#endif
  // Room for five characters and the closing NUL, which strftime needs to fit or it returns 0.
  char text[8];
  if (!known || std::strftime(text, sizeof text, "%H:%M", &local) == 0) return "--:--";
  return text;
}

}  // namespace adif2tabulon
