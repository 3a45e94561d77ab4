#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "converting/conversion_failure.h"
#include "files/files.h"
#include "reading/adif_reader.h"
#include "state/run_state.h"
#include "writing/log_paths.h"

namespace adif2tabulon {

// How often a followed log is looked at: a contact shows in the logs within about this long of
// being logged.
inline constexpr std::chrono::seconds kFollowInterval{1};

// What one look at a followed log came to.
struct FollowStep {
  // The log looked at, by its path as given.
  std::string log;
  // The log is missing, for the first time since it was last there.
  bool waitingBegan = false;
  // The log was replaced or rewritten before the point its records were taken to: it is read
  // again from its start, and the run keeps only the contacts it did not hold.
  bool readAgain = false;
  // The logs were written: how many contacts they gained, those held back by failed writes
  // included.
  std::optional<std::size_t> newContacts;
  // Of those, how many the failed writes had held back.
  std::size_t heldBack = 0;
  // The last contact of what the look read, when it read one.
  std::optional<LastContact> lastContact;
  // A failure not reported before: a batch that does not convert, a log that cannot be read or
  // written. Following goes on; the same failure again is not reported again.
  std::optional<ConversionFailure> failure;
};

// Keeps the run's logs current with a log another program appends to, one look at a time.
// Between looks it holds nothing of the file open. A look that finds the file's identity, size
// and time unchanged reads nothing more. Otherwise it reads what follows the records taken so
// far and converts the complete ones: up to the last end-of-record marker, or, in a log without
// markers, up to the last line end. When the file was replaced, shrank, or the bytes before that
// point changed, it reads the file from its start again; the run keeps each contact once, so
// nothing is doubled. What a look reads is converted as a log is (LogConversion), the logs
// written only when it brought new contacts.
class LogFollower {
 public:
  // `name` names the log in messages; `paths` shows the paths written.
  LogFollower(std::string path, std::string name, RunState& state, LogPaths& paths);

  // Looks at the log, writing the WSJT-X log too when `wsjtx` says so.
  FollowStep Look(bool wsjtx);

 private:
  // The part of the log read in one look.
  struct Read {
    files::FileStatus status;
    std::uint64_t start;  // where `bytes` start in the file
    std::string bytes;    // from `start` to the end of the file
  };

  Read ReadFrom(std::uint64_t offset) const;
  bool StillFollows(const Read& read) const;
  void StartOver();
  std::size_t CompleteLength(std::string_view text);
  // Converts complete records and writes the logs; false, taking nothing, when they do not
  // convert.
  bool Convert(std::string_view text, bool wsjtx, FollowStep& step);
  void Fail(FollowStep& step, ConversionFailure failure);

  std::string path_;
  std::string name_;
  RunState& state_;
  LogPaths& paths_;

  std::optional<files::FileStatus> seen_;  // at the last look that read the file
  bool waiting_ = false;
  bool mustWrite_ = false;    // the last write failed
  std::size_t heldBack_ = 0;  // contacts kept since the last write that went through
  std::string lastFailure_;

  // How far the records are taken, and what stands just before that point.
  std::optional<files::FileStatus> followed_;
  std::uint64_t offset_ = 0;
  std::size_t linesBefore_ = 0;
  std::string before_;
  bool marked_ = false;  // the log has end-of-record markers
};

}  // namespace adif2tabulon
