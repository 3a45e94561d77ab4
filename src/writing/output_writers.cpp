#include "writing/output_writers.h"

#include <algorithm>
#include <optional>

#include "writing/replacing_file.h"

namespace adif2tabulon {
namespace {

constexpr int kWsjtxFields = 12;

// Splits pieces off the front of a record, one at a time.
class CsvPieces {
 public:
  CsvPieces(std::string_view record, char delimiter) : rest_(record), delimiter_(delimiter) {}

  // The next piece, or nullopt when the record has no more. A record ending in a delimiter has an
  // empty last piece, so "a," is two pieces and "" is one.
  std::optional<std::string_view> Next() {
    if (done_) return std::nullopt;
    const std::size_t end = rest_.find(delimiter_, QuotedEnd());
    if (end == std::string_view::npos) {
      done_ = true;
      return rest_;
    }
    const std::string_view piece = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    return piece;
  }

 private:
  // Where the search for the delimiter may start: past a quoted value's closing quote, where a
  // doubled quote inside it is part of the value.
  std::size_t QuotedEnd() const {
    if (rest_.empty() || rest_.front() != '"') return 0;
    for (std::size_t at = 1; at < rest_.size(); ++at) {
      if (rest_[at] != '"') continue;
      if (at + 1 < rest_.size() && rest_[at + 1] == '"') {
        ++at;
        continue;
      }
      return at + 1;
    }
    return rest_.size();
  }

  std::string_view rest_;
  char delimiter_;
  bool done_ = false;
};

// The record's first 12 fields, each followed by a comma, into `line`.
void MakeWsjtxLine(std::string_view record, std::string& line) {
  CsvPieces pieces(record, ',');
  line.clear();
  for (int field = 0; field < kWsjtxFields; ++field) {
    line += pieces.Next().value_or(std::string_view{});
    line += ',';
  }
}

}  // namespace

std::string GetCsvField(std::string_view record, char delimiter, int index) {
  CsvPieces pieces(record, delimiter);
  for (int i = 1; i <= index; ++i) {
    auto piece = pieces.Next();
    if (!piece) break;
    if (i == index) return std::string(*piece);
  }
  return {};
}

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

void WriteCsvLog(const RecordStore& records, LogSink& sink) {
  // The records are held as the CSV log holds them, each with its line end.
  for (const RecordChunk& chunk : records.Chunks()) sink.WriteBlock(chunk.Bytes());
}

void WriteWsjtxLog(const RecordStore& records, LogSink& sink) {
  std::string line;
  for (const RecordChunk& chunk : records.Chunks()) {
    for (std::size_t i = 0; i < chunk.size(); ++i) {
      // A converted record's WSJT-X line is its start, up to where conversion noted it ends.
      const std::size_t wsjtxSize = chunk.WsjtxSize(i);
      if (wsjtxSize != RecordChunk::kUnknownWsjtxSize) {
        sink.WriteLine(chunk[i].substr(0, wsjtxSize));
      } else {
        MakeWsjtxLine(chunk[i], line);
        sink.WriteLine(line);
      }
    }
  }
}

void SaveOutputFiles(const RunState& state, LogPaths& paths) {
  const std::string callsign = FileNameSafe(state.StationCallsign);
  const std::string csvPath = state.WorkFolder + "Tabulon_local_log " + callsign + ".csv";
  paths.SetCsvPath(csvPath);
  ReplacingFile csv(csvPath, ReplacingFile::CreateFailure::kCannotCreateFile);
  WriteCsvLog(state.ConvertedLines, csv);
  csv.Commit();

  if (!paths.WsjtxFormatTicked()) return;
  paths.ShowWsjtxPath();
  const std::string wsjtxPath = state.WorkFolder + callsign + " WSJTX.LOG";
  paths.SetWsjtxPath(wsjtxPath);
  ReplacingFile wsjtx(wsjtxPath, ReplacingFile::CreateFailure::kIoError);
  WriteWsjtxLog(state.ConvertedLines, wsjtx);
  wsjtx.Commit();
}

}  // namespace adif2tabulon
