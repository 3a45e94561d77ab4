#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/record_outlet.h"
#include "state/run_state.h"
#include "writing/log_paths.h"
#include "writing/replacing_file.h"

namespace adif2tabulon {

// The logs of a run that holds no records: each record goes into the CSV log's temporary file as
// it is kept, in the run's work folder, so that a run holds about a dozen bytes a contact rather
// than its every record; the logs take their names, which the last contact's station decides,
// only when saved. Only what finding repeated contacts needs is kept: where each record lies in
// the file, and how long its WSJT-X line is.
class StreamedLogs final : public RecordOutlet {
 public:
  // Starts the CSV log in `workFolder` (ending in a separator). A failure to create or write it
  // is reported by Save.
  explicit StreamedLogs(const std::string& workFolder);

  void Keep(const RecordChunk& chunk, std::span<const std::size_t> which) override;
  void Reserve(std::size_t records) override;
  std::size_t size() const override { return wsjtxSizes_.size(); }
  std::string_view RecordAt(std::size_t number) override;

  // Puts the CSV log in its place under the name SaveOutputFiles gives it and then, when the
  // option is ticked, writes the WSJT-X log from it; as SaveOutputFiles does, a failure of the
  // CSV log writes neither, and one of the WSJT-X log leaves the CSV log in place. Throws IoError.
  void Save(const RunState& state, LogPaths& paths);

 private:
  void WriteWsjtxLog(const std::string& csvPath, const std::string& wsjtxPath);

  ReplacingFile csv_;
  std::vector<std::uint64_t> ends_;  // where each record's line end starts in the CSV log
  std::vector<std::uint32_t> wsjtxSizes_;
  std::string readBack_;  // bytes of the CSV log read back, from readBackStart_ on
  std::uint64_t readBackStart_ = 0;
};

}  // namespace adif2tabulon
