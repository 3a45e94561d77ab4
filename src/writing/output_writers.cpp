#include "writing/output_writers.h"

#include <algorithm>

namespace adif2tabulon {

std::string FileNameSafe(std::string_view callsign) {
  std::string safe(callsign);
  std::replace_if(
      safe.begin(), safe.end(),
      [](char byte) {
        return static_cast<unsigned char>(byte) < 32 ||
               std::string_view("/\\:*?\"<>|").find(byte) != std::string_view::npos;
      },
      '_');
  return safe;
}

OutputPaths OutputPathsOf(const RunState& state) {
  const std::string callsign = FileNameSafe(state.StationCallsign);
  return {state.WorkFolder + "Tabulon_local_log " + callsign + ".csv",
          state.WorkFolder + callsign + " WSJTX.LOG"};
}

void WriteCsvLog(const RecordStore& records, LogSink& sink) {
  // The records are held as the CSV log holds them, each with its line end.
  for (const RecordChunk& chunk : records.Chunks()) sink.WriteBlock(chunk.Bytes());
}

void WriteWsjtxLog(const RecordStore& records, LogSink& sink) {
  for (const RecordChunk& chunk : records.Chunks()) {
    // A record's WSJT-X line is its start, up to where conversion noted it ends.
    for (std::size_t i = 0; i < chunk.size(); ++i) {
      sink.WriteLine(chunk[i].substr(0, chunk.WsjtxSize(i)));
    }
  }
}

void SaveOutputFiles(RunState& state, bool wsjtx, LogPaths& paths) {
  const OutputPaths output = OutputPathsOf(state);
  paths.SetCsvPath(output.csv);
  state.ConvertedLines->SaveCsvLog(output.csv);

  if (!wsjtx) return;
  paths.SetWsjtxPath(output.wsjtx);
  state.ConvertedLines->SaveWsjtxLog(output.wsjtx);
}

}  // namespace adif2tabulon
