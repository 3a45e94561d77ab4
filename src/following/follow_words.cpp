/*
 * Words what one look at the followed logs found, with a full text for the command line and a
 * brief one for the status line. News goes through the look's steps and builds a piece for each
 * flag or value set in them; Weightiest picks one piece from such a list by its kind. Only the
 * joined log names are kept between calls, so totals and the time of day come in with each call.
 */
#include "following/follow_words.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "converting/conversion_report.h"
#include "files/files.h"

namespace adif2tabulon {
namespace {

// A system's description of a failure, without the full stop and line end it may end with.
std::string_view Trimmed(std::string_view cause) {
  // Takes these endings off in any order: "Disk full.\r\n" loses three characters, and a text made
  // only of them becomes empty.
  while (!cause.empty() && (cause.back() == '.' || cause.back() == '\n' || cause.back() == '\r' ||
                            cause.back() == ' ')) {
    cause.remove_suffix(1);
  }
  return cause;
}

std::string NameOf(const FollowStep& step) { return std::string(files::FileNameOf(step.log)); }

FollowNews ReadAgain(const FollowStep& step) {
  const std::string text = NameOf(step) + " was replaced: read again from its start";
  return {FollowNews::Kind::kReadAgain, text, text, {}};
}

FollowNews Waiting(const FollowStep& step) {
  return {FollowNews::Kind::kWaiting,
          step.log + ": waiting for the file to appear",
          "Waiting for " + NameOf(step) + " to appear",
          {}};
}

FollowNews Failure(const ConversionFailure& failure) {
  const std::string whole = failure.AboutLog();
  // The whole text is a click away; the line names the log briefly, or keeps to the first
  // sentence.
  const bool aLogUnwritten =
      failure.WhenItFailed() == ConversionFailure::Stage::kSaving && !failure.Log().empty();
  // A text without a line break gives npos, and substr then takes all of it.
  const std::string line =
      aLogUnwritten ? "Cannot write " + std::string(files::FileNameOf(failure.Log())) + ": " +
                          std::string(Trimmed(failure.Cause()))
                    : std::string(Trimmed(std::string_view(whole).substr(0, whole.find('\n'))));
  return {FollowNews::Kind::kFailure, whole, line + "; trying again", whole,
          failure.CsvLogWritten()};
}

}  // namespace

FollowWords::FollowWords(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (!names_.empty()) names_ += ", ";
    names_ += files::FileNameOf(file);
  }
}

std::string FollowWords::Starting() const { return "Following " + names_; }

std::vector<FollowNews> FollowWords::News(const FollowedLook& look,
                                          std::string_view timeOfDay) const {
  std::vector<FollowNews> news;
  for (const FollowStep& step : look.steps) {
    // One step can give several pieces: a replaced log that brings contacts gives kReadAgain, then
    // kNewContacts.
    if (step.readAgain) news.push_back(ReadAgain(step));
    if (step.newContacts) news.push_back(NewContacts(look, step, timeOfDay));
    if (step.waitingBegan) news.push_back(Waiting(step));
    if (step.failure) news.push_back(Failure(*step.failure));
  }
  return news;
}

std::optional<FollowNews> Weightiest(const std::vector<FollowNews>& news) {
  if (news.empty()) return std::nullopt;
  // Relies on the order in which Kind declares its values. max_element returns the first of
  // equals, so running over the list backwards finds the last: of failures at 0 and 2, the one at
  // 2.
  const auto lighter = [](const FollowNews& a, const FollowNews& b) { return a.kind < b.kind; };
  // The last of equals: the later log's news is the newer.
  return *std::max_element(news.rbegin(), news.rend(), lighter);
}

// Needs step.newContacts to be set, as News checks first. The total in the line is the whole
// run's, while the told text counts what this step's log brought.
FollowNews FollowWords::NewContacts(const FollowedLook& look, const FollowStep& step,
                                    std::string_view timeOfDay) const {
  std::string line = "Following " + names_ + ": " + CountedInThousands(look.contacts, "contact");
  if (look.lastContact && !look.lastContact->call.empty()) {
    line += ", the last " + look.lastContact->call;
    // At most five characters are kept, so "20:35:10" shows as "20:35".
    const std::string time = look.lastContact->timeOn.substr(0, 5);
    if (!time.empty()) line += " at " + time;
  }
  if (step.heldBack != 0) {
    line += "; the logs were written at " + std::string(timeOfDay) + " with " +
            CountedInThousands(step.heldBack, "contact") + " held back";
  }
  return {FollowNews::Kind::kNewContacts,
          NewContactsWritten(step.log, *step.newContacts, step.heldBack),
          line,
          {}};
}

std::string TimeOfDayNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  // Windows takes the result first and returns 0 on success; the POSIX call takes it second and
  // returns null on failure.
  const bool known = localtime_s(&local, &now) == 0;
#else
  const bool known = localtime_r(&now, &local) != nullptr;
#endif
  // "20:35" and its closing zero need six bytes.
  char text[8];
  if (!known || std::strftime(text, sizeof text, "%H:%M", &local) == 0) return "--:--";
  return text;
}

}  // namespace adif2tabulon
