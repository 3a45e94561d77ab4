#pragma once

#include <string>
#include <string_view>

#include "state/run_state.h"
#include "writing/log_paths.h"
#include "writing/log_sink.h"

namespace adif2tabulon {

// Writes the run's logs into its work folder: always the CSV log
// "Tabulon_local_log CALLSIGN.csv" with every kept record, and, when `wsjtx` says so (the
// "WSJT-X format" option), "CALLSIGN WSJTX.LOG" with the first 12 fields of each record. Each
// line ends in CR LF. `paths` shows each path before its log is written, so a failure can be
// traced. Throws IoError; a log that fails is not written and an earlier log of its name stays
// intact, and after a failed CSV log no WSJT-X log is written.
void SaveOutputFiles(RunState& state, bool wsjtx, LogPaths& paths);

// The bytes of the CSV log of `records` into `sink`: every record with its line end.
void WriteCsvLog(const RecordStore& records, LogSink& sink);
// The bytes of the WSJT-X log of `records` into `sink`: each record's first 12 fields, each
// followed by a comma, and a line end.
void WriteWsjtxLog(const RecordStore& records, LogSink& sink);

// Where the run's logs go: its work folder, under names made of its station callsign.
struct OutputPaths {
  std::string csv;    // "Tabulon_local_log CALLSIGN.csv"
  std::string wsjtx;  // "CALLSIGN WSJTX.LOG"
};
OutputPaths OutputPathsOf(const RunState& state);

// `callsign` made fit to stand in a file name on Windows and Linux: / \ : * ? " < > | and
// control characters become "_", so a portable call like Q1AAA/P cannot choose a folder.
std::string FileNameSafe(std::string_view callsign);

}  // namespace adif2tabulon
