#pragma once

// What a conversion failed with, naming the log it concerns: the log being read, or the log being
// written. The window, the follower and the command line word it; none of them works out again
// which log failed or at what stage.

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "reading/adif_reader.h"
#include "record/errors.h"

namespace adif2tabulon {

class ConversionFailure : public Error {
 public:
  enum class Stage {
    kReading,  // a log read: nothing of it went into the run
    kSaving,   // a Tabulon log written: the run holds the records of every log read
  };

  // `error` ended the conversion at `stage`. `log` is the log being read, as named, or the path
  // of the log being written; `csvLogWritten` says that the CSV log was in place before it, so
  // only the WSJT-X log failed.
  ConversionFailure(Stage stage, std::string log, const std::exception& error,
                    bool csvLogWritten = false);

  Stage WhenItFailed() const { return stage_; }
  // The log it concerns; empty when a write failed before any log was named.
  const std::string& Log() const { return log_; }
  // Why, without the log's path, for a line that names the log in its own way.
  const std::string& Cause() const { return cause_; }
  bool CsvLogWritten() const { return csvLogWritten_; }
  // When a write failed: what each log read gave, as the run holds it now.
  const std::vector<LoadSummary>& WhatTheLogsGave() const { return logsRead_; }
  void SetWhatTheLogsGave(std::vector<LoadSummary> logs) { logsRead_ = std::move(logs); }

  // The text of what failed, as the error box shows it: the error's own words.
  std::string DisplayText() const override { return text_; }
  // The same led by the log it concerns ("in.adi: File not found."), unless it names the log
  // already: a record's error says on which line of which log, an error about a log that cannot
  // be created quotes its path.
  std::string AboutLog() const;

 private:
  Stage stage_;
  std::string log_;
  std::string text_;
  std::string cause_;
  bool csvLogWritten_;
  bool saysWhere_;
  std::vector<LoadSummary> logsRead_;
};

}  // namespace adif2tabulon
