/*
 * Gathers a run's records in memory and writes either log whole from them; saving leaves the
 * records as they are, so more can be kept and saved again.
 */
#include "writing/held_logs.h"

#include <algorithm>

#include "writing/output_writers.h"
#include "writing/replacing_file.h"

namespace adif2tabulon {

void HeldLogs::Keep(const RecordChunk& chunk, std::span<const std::size_t> which) {
  // Only the counts are compared, so `which` must not repeat an index: {0, 0} for two records
  // would append both.
  if (which.size() == chunk.size()) {
    records_.Append(chunk);
    return;
  }
  RecordChunk fresh;
  for (const std::size_t i : which) {
    const std::string_view record = chunk[i];
    // The WSJT-X size goes along because WriteWsjtxLog cuts the record there.
    std::copy(record.begin(), record.end(), fresh.AddRecord(record.size(), chunk.WsjtxSize(i)));
  }
  records_.Append(fresh);
}

std::span<char> HeldLogs::RoomAhead() {
  // A few pieces' worth: memory given its pages too early would only add to what the run holds.
  constexpr std::size_t kAhead = std::size_t{4} << 20;
  const std::span<char> room = records_.RoomAhead();
  // Room of 64 MB is offered as 4 MB, room of 1 MB whole.
  return room.first(std::min(room.size(), kAhead));
}

void HeldLogs::SaveCsvLog(const std::string& path) {
  ReplacingFile csv(path, ReplacingFile::CreateFailure::kCannotCreateFile);
  WriteCsvLog(records_, csv);
  csv.Commit();
}

void HeldLogs::SaveWsjtxLog(const std::string& path) {
  ReplacingFile wsjtx(path, ReplacingFile::CreateFailure::kIoError);
  WriteWsjtxLog(records_, wsjtx);
  // If writing throws before this, the temporary file is removed and the earlier log stays.
  wsjtx.Commit();
}

}  // namespace adif2tabulon
