/*
 * Reads a series of logs into one shared run state and then saves the output logs from it. Each
 * source is either a path or a function that yields text, and reading goes in the given order,
 * stopping at the first failure. Saving starts only after every log is read, and a standard
 * exception at either step leaves as a ConversionFailure carrying the log concerned.
 */
#include "converting/log_conversion.h"

#include <exception>
#include <sstream>
#include <string>
#include <utility>

#include "writing/output_writers.h"

namespace adif2tabulon {

LogSource LogSource::File(std::string path) {
  LogSource source;
  source.path_ = std::move(path);
  return source;
}

LogSource LogSource::Text(std::string name, std::string_view text, std::size_t linesBefore) {
  // The lambda holds the view, not the bytes, so the caller's text must outlive every read of this
  // source.
  LogSource source = TextWhenDue(std::move(name), [text] { return std::string(text); });
  source.linesBefore_ = linesBefore;
  return source;
}

LogSource LogSource::TextWhenDue(std::string name, std::function<std::string()> read) {
  LogSource source;
  source.name_ = std::move(name);
  source.text_ = std::move(read);
  return source;
}

LoadSummary LogSource::ReadInto(RunState& state, RecordBox& recordBox) const {
  // An empty path marks a text source.
  if (!path_.empty()) return LoadAdifFile(path_, state, recordBox);
  recordBox.ClearRecords();
  std::istringstream input(text_());
  return LoadAdifStream(input, name_, state, recordBox, ReadingPace{}, linesBefore_);
}

namespace {

// The paths as the conversion shows them, noting which log is being written when a write fails.
class PathsBeingWritten final : public LogPaths {
 public:
  explicit PathsBeingWritten(LogPaths& shown) : shown_(shown) {}

  void SetCsvPath(const std::string& path) override {
    // Noted before passing the path on, so a throw from the shown paths is also laid to this log.
    writing_ = path;
    shown_.SetCsvPath(path);
  }
  void SetWsjtxPath(const std::string& path) override {
    // The CSV log is put in place before the WSJT-X log is named.
    csvWritten_ = true;
    writing_ = path;
    shown_.SetWsjtxPath(path);
  }

  const std::string& Writing() const { return writing_; }
  bool CsvWritten() const { return csvWritten_; }

 private:
  LogPaths& shown_;
  std::string writing_;
  bool csvWritten_ = false;
};

}  // namespace

ConversionOutcome LogConversion::Run(std::span<const LogSource> logs, SaveChoice choice) {
  ConversionOutcome outcome;
  std::size_t kept = 0;
  for (const LogSource& log : logs) {
    try {
      outcome.logs.push_back(log.ReadInto(state_, recordBox_));
    } catch (const std::exception& error) {
      throw ConversionFailure(ConversionFailure::Stage::kReading, log.Name(), error);
    }
    // Summed over all logs: 3 kept from one and 0 from the next still lead to a save.
    kept += outcome.logs.back().keptRecords;
  }
  // A header, or contacts the run holds already, change no log.
  if (kept == 0 && !choice.evenWithoutNewContacts) return outcome;
  PathsBeingWritten paths(paths_);
  try {
    SaveOutputFiles(state_, choice.wsjtx, paths);
  } catch (const std::exception& error) {
    // Writing() is still empty when the save failed before naming a path.
    ConversionFailure failure(ConversionFailure::Stage::kSaving, paths.Writing(), error,
                              paths.CsvWritten());
    failure.SetWhatTheLogsGave(std::move(outcome.logs));
    throw failure;
  }
  outcome.saved = true;
  return outcome;
}

}  // namespace adif2tabulon
