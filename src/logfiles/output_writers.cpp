#include "logfiles/output_writers.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

#include "logfiles/replacing_file.h"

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

// The records as the CSV log holds them, each with its line end.
void WriteCsvLines(const RecordStore& records, ReplacingFile& file) {
  for (const RecordChunk& chunk : records.Chunks()) file.WriteBlock(chunk.Bytes());
}

void WriteWsjtxLines(const RecordStore& records, ReplacingFile& file) {
  std::string line;
  for (const RecordChunk& chunk : records.Chunks()) {
    for (std::size_t i = 0; i < chunk.size(); ++i) {
      // A converted record's WSJT-X line is its start, up to where conversion noted it ends.
      const std::size_t wsjtxSize = chunk.WsjtxSize(i);
      if (wsjtxSize != RecordChunk::kUnknownWsjtxSize) {
        file.WriteLine(chunk[i].substr(0, wsjtxSize));
      } else {
        MakeWsjtxLine(chunk[i], line);
        file.WriteLine(line);
      }
    }
  }
}

// One of the logs: where it goes, how failing to create it is worded, and what it holds.
struct Log {
  std::string path;
  ReplacingFile::CreateFailure createFailure;
  std::function<void(ReplacingFile&)> writeLines;
};

// Writes `log` beside its target into `file` and puts it on the disk, ready to be put in place.
void WriteAndFinish(const Log& log, std::optional<ReplacingFile>& file) {
  file.emplace(log.path, log.createFailure);
  log.writeLines(*file);
  file->Finish();
}

void SaveLog(const Log& log) {
  std::optional<ReplacingFile> file;
  WriteAndFinish(log, file);
  file->PutInPlace();
}

// A log written and put on the disk on a thread of its own while the calling thread saves
// another; it takes its target's place only when the calling thread asks. Until then, and when it
// is dropped, its target is untouched.
class LogWrittenAhead {
 public:
  explicit LogWrittenAhead(const Log& log) : log_(log) {
    try {
      thread_ = std::jthread([this] { WriteAhead(); });
    } catch (const std::system_error&) {
      // No thread to spare: PutInPlace writes the log in its turn.
    }
  }

  // Removes what was written ahead, freeing its room; PutInPlace writes the log anew.
  void Drop() {
    Wait();
    file_.reset();
    failure_ = nullptr;
  }

  // Moves the log over its target, or throws what writing it threw.
  void PutInPlace() {
    Wait();
    if (failure_) std::rethrow_exception(failure_);
    if (!file_) return SaveLog(log_);
    file_->PutInPlace();
  }

 private:
  void WriteAhead() noexcept {
    try {
      WriteAndFinish(log_, file_);
    } catch (const OutOfSpaceError&) {
      // Perhaps only for the room the other log took: written again in its turn.
      file_.reset();
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

  const Log& log_;
  std::optional<ReplacingFile> file_;
  std::exception_ptr failure_;
  std::jthread thread_;  // last, so that it ends before the file it writes is dropped
};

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

void SaveOutputFiles(const RunState& state, OutputWindow& window) {
  const std::string callsign = FileNameSafe(state.StationCallsign);
  const RecordStore& records = state.ConvertedLines;
  const Log csvLog{state.WorkFolder + "Tabulon_local_log " + callsign + ".csv",
                   ReplacingFile::CreateFailure::kCannotCreateFile,
                   [&records](ReplacingFile& file) { WriteCsvLines(records, file); }};
  window.SetCsvPath(csvLog.path);
  if (!window.WsjtxFormatTicked()) return SaveLog(csvLog);

  const Log wsjtxLog{state.WorkFolder + callsign + " WSJTX.LOG",
                     ReplacingFile::CreateFailure::kIoError,
                     [&records](ReplacingFile& file) { WriteWsjtxLines(records, file); }};
  LogWrittenAhead wsjtx(wsjtxLog);
  try {
    SaveLog(csvLog);
  } catch (const OutOfSpaceError&) {
    // Side by side the two logs need room for both at once; one after the other, the CSV log may
    // fit where it would have fitted alone.
    wsjtx.Drop();
    SaveLog(csvLog);
  }
  window.ShowWsjtxPath();
  window.SetWsjtxPath(wsjtxLog.path);
  wsjtx.PutInPlace();
}

}  // namespace adif2tabulon
