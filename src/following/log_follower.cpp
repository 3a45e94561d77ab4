#include "following/log_follower.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "converting/log_conversion.h"
#include "files/io_error.h"
#include "reading/log_pieces.h"
#include "reading/record_box.h"
#include "record/record.h"
#include "record/text.h"

namespace adif2tabulon {
namespace {

// How many bytes before the point the records are taken to are kept and compared at each read:
// a log rewritten in place (as MSHV does once it grows large) differs there.
constexpr std::size_t kBytesBefore = 256;

// Where the last end-of-record marker in `text` ends, or 0.
std::size_t EndOfLastMarker(std::string_view text) {
  std::size_t end = 0;
  for (std::size_t at = FindIgnoringCase(text, kEndOfRecord); at != std::string_view::npos;
       at = FindIgnoringCase(text, kEndOfRecord, at + 1)) {
    end = at + kEndOfRecord.size();
  }
  return end;
}

ConversionFailure ReadFailure(const std::string& name, const files::SystemError& error) {
  return ConversionFailure(ConversionFailure::Stage::kReading, name, IoErrorFor(error));
}

}  // namespace

LogFollower::LogFollower(std::string path, std::string name, RunState& state, LogPaths& paths)
    : path_(std::move(path)), name_(std::move(name)), state_(state), paths_(paths) {}

FollowStep LogFollower::Look(bool wsjtx) {
  FollowStep step;
  step.log = path_;
  std::optional<files::FileStatus> status;
  try {
    status = files::StatusOf(path_);
  } catch (const files::SystemError& error) {
    Fail(step, ReadFailure(name_, error));
    return step;
  }
  if (!status) {
    if (!waiting_) step.waitingBegan = true;
    waiting_ = true;
    seen_.reset();
    return step;
  }
  waiting_ = false;
  if (seen_ && *status == *seen_ && !mustWrite_) return step;  // nothing new: nothing read

  Read read;
  try {
    read = ReadFrom(offset_);
    seen_ = read.status;
    if (!StillFollows(read)) {
      step.readAgain = followed_.has_value();
      StartOver();
      if (read.start != 0) read = ReadFrom(0);
      seen_ = read.status;
    }
  } catch (const files::SystemError& error) {
    // Gone between the two looks: the next one waits for it.
    if (!error.NotFound()) Fail(step, ReadFailure(name_, error));
    return step;
  }
  const std::string_view text = std::string_view(read.bytes).substr(offset_ - read.start);
  const std::size_t length = CompleteLength(text);
  if (length == 0 && !mustWrite_) return step;

  if (Convert(text.substr(0, length), wsjtx, step)) {
    // The records are taken, even when writing them failed: the run holds them now.
    offset_ += length;
    followed_ = read.status;
    const std::string_view upTo = std::string_view(read.bytes).substr(0, offset_ - read.start);
    before_ = std::string(upTo.substr(upTo.size() - std::min(upTo.size(), kBytesBefore)));
  }
  return step;
}

LogFollower::Read LogFollower::ReadFrom(std::uint64_t offset) const {
  files::File file = files::File::OpenSharingAll(path_);
  Read read{file.Status(), 0, {}};
  if (read.status.size >= offset)
    read.start = offset - std::min<std::uint64_t>(offset, kBytesBefore);
  file.Seek(read.start);
  // The file may grow while it is read; what is read is what counts.
  read.bytes.resize(static_cast<std::size_t>(read.status.size - read.start));
  std::size_t got = 0;
  for (;;) {
    if (got == read.bytes.size()) read.bytes.resize(got + 65536);
    const std::size_t count = file.Read(read.bytes.data() + got, read.bytes.size() - got);
    if (count == 0) break;
    got += count;
  }
  read.bytes.resize(got);
  file.Close();
  return read;
}

bool LogFollower::StillFollows(const Read& read) const {
  if (!followed_) return offset_ == 0;
  if (!read.status.SameFileAs(*followed_)) return false;
  if (read.start + read.bytes.size() < offset_ || offset_ - read.start != before_.size()) {
    return false;
  }
  return std::string_view(read.bytes).substr(0, before_.size()) == before_;
}

void LogFollower::StartOver() {
  followed_.reset();
  offset_ = 0;
  linesBefore_ = 0;
  before_.clear();
  marked_ = false;
}

std::size_t LogFollower::CompleteLength(std::string_view text) {
  const std::size_t marker = EndOfLastMarker(text);
  if (marker != 0) marked_ = true;
  // Once a log has shown markers, a line end no longer ends a record.
  return marked_ ? marker : EndOfWholeLines(text);
}

bool LogFollower::Convert(std::string_view text, bool wsjtx, FollowStep& step) {
  NoRecordBox noRecordBox;
  LogConversion conversion(state_, noRecordBox, paths_);
  const LogSource log = LogSource::Text(name_, text, linesBefore_);
  const std::size_t recordsBefore = state_.RecordCount();
  ConversionOutcome outcome;
  std::optional<ConversionFailure> writeFailure;
  try {
    // After a failed write, the logs are written again even when nothing new came.
    outcome = conversion.Run({&log, 1}, {.wsjtx = wsjtx, .evenWithoutNewContacts = mustWrite_});
  } catch (const ConversionFailure& failure) {
    if (failure.WhenItFailed() == ConversionFailure::Stage::kReading) {
      Fail(step, failure);
      return false;
    }
    writeFailure = failure;
    outcome.logs = failure.WhatTheLogsGave();
  }
  if (!outcome.logs.empty()) step.lastContact = outcome.logs.front().lastContact;
  // Counted past a Ctrl-Z that ended this read: a later read goes on after it.
  linesBefore_ += CountLineEnds(text);
  if (writeFailure) {
    mustWrite_ = true;
    heldBack_ += state_.RecordCount() - recordsBefore;
    // The same failure at every look is told once; it is told again once a write went through.
    Fail(step, std::move(*writeFailure));
    return true;  // the run holds the records: the next write has them
  }
  lastFailure_.clear();
  if (outcome.saved) {
    mustWrite_ = false;
    step.heldBack = std::exchange(heldBack_, 0);
    step.newContacts = outcome.logs.front().keptRecords + step.heldBack;
  }
  return true;
}

void LogFollower::Fail(FollowStep& step, ConversionFailure failure) {
  std::string text = failure.AboutLog();
  if (text == lastFailure_) return;
  lastFailure_ = std::move(text);
  step.failure = std::move(failure);
}

}  // namespace adif2tabulon
