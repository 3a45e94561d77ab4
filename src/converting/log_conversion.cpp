#include "converting/log_conversion.h"

#include <sstream>
#include <utility>

#include "writing/output_writers.h"

namespace adif2tabulon {

LogSource LogSource::File(std::string path) {
  LogSource source;
  source.path_ = std::move(path);
  return source;
}

LogSource LogSource::Text(std::string name, std::string_view text, std::size_t linesBefore) {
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
  if (!path_.empty()) return LoadAdifFile(path_, state, recordBox);
  recordBox.ClearRecords();
  std::istringstream input(text_());
  return LoadAdifStream(input, name_, state, recordBox, ReadingPace{}, linesBefore_);
}

ConversionOutcome LogConversion::Run(std::span<const LogSource> logs, SaveChoice choice) {
  logsRead_ = 0;
  saving_ = false;
  ConversionOutcome outcome;
  std::size_t kept = 0;
  for (const LogSource& log : logs) {
    outcome.logs.push_back(log.ReadInto(state_, recordBox_));
    kept += outcome.logs.back().keptRecords;
    ++logsRead_;
  }
  // A header, or contacts the run holds already, change no log.
  if (kept == 0 && !choice.evenWithoutNewContacts) return outcome;
  saving_ = true;
  SaveOutputFiles(state_, choice.wsjtx, paths_);
  outcome.saved = true;
  return outcome;
}

}  // namespace adif2tabulon
