#pragma once

// One conversion, whoever asks for it: the window for a log chosen or dropped, the command line
// for the logs it is given, following for what a followed log gained. Each reads its logs into
// the run and saves the run's logs through here, in one order; they differ only in where the
// run keeps its records and in what they show.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "converting/conversion_failure.h"
#include "reading/adif_reader.h"
#include "reading/record_box.h"
#include "state/run_state.h"
#include "writing/log_paths.h"

namespace adif2tabulon {

// A log to read: a file by its path, or text already at hand under a name.
class LogSource {
 public:
  // The file at `path`, named in messages by its file name.
  static LogSource File(std::string path);
  // `text` named `name`: the part of a followed log that follows its first `linesBefore` lines,
  // which errors and warnings count from the log's start. The text is not copied until it is
  // read: it must outlive the source.
  static LogSource Text(std::string name, std::string_view text, std::size_t linesBefore = 0);
  // Text named `name` that `read` makes only when its turn comes: standard input, which is not
  // read when a log before it fails.
  static LogSource TextWhenDue(std::string name, std::function<std::string()> read);

  // Reads the log into `state` as LoadAdifFile does, the record box cleared first.
  LoadSummary ReadInto(RunState& state, RecordBox& recordBox) const;
  // The log as messages name it: a file by its path as given, text by its name.
  const std::string& Name() const { return path_.empty() ? name_ : path_; }

 private:
  LogSource() = default;

  std::string path_;  // empty for text
  std::string name_;  // of text; a file is named by its file name
  std::function<std::string()> text_;
  std::size_t linesBefore_ = 0;
};

// How a conversion saves.
struct SaveChoice {
  // The "WSJT-X format" option: the WSJT-X log is written beside the CSV log.
  bool wsjtx = false;
  // Whether the logs are written when no log added a contact: a conversion writes them always,
  // as the window always has; a look at a followed log only when it brought something new.
  bool evenWithoutNewContacts = true;
};

// What a conversion came to.
struct ConversionOutcome {
  // What each log gave, in the order read.
  std::vector<LoadSummary> logs;
  // Whether the logs were written.
  bool saved = false;
};

class LogConversion {
 public:
  // A conversion into `state`, showing the records read in `recordBox` and the paths of the
  // logs in `paths` before each is written.
  LogConversion(RunState& state, RecordBox& recordBox, LogPaths& paths)
      : state_(state), recordBox_(recordBox), paths_(paths) {}

  // Reads `logs` one after another into the run, each all or nothing, and then saves the run's
  // logs as `choice` says (SaveOutputFiles). Throws ConversionFailure, naming the log that
  // failed: a log that fails ends the conversion before the next is read and nothing is saved;
  // when saving fails, the run holds the records of every log read, for the next save to write.
  ConversionOutcome Run(std::span<const LogSource> logs, SaveChoice choice);

 private:
  RunState& state_;
  RecordBox& recordBox_;
  LogPaths& paths_;
};

}  // namespace adif2tabulon
