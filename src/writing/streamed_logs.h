#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/kept_records.h"
#include "state/run_state.h"
#include "writing/replacing_file.h"

namespace adif2tabulon {

// The logs of a run that holds no records: each record goes into the CSV log's temporary file as
// it is kept, in the run's work folder, so that a run holds about a dozen bytes a contact rather
// than its every record; the logs take their names, which the last contact's station decides,
// only when saved. Only what finding repeated contacts needs is kept: where each record lies in
// the file, and how long its WSJT-X line is. The logs are saved once: the command line converts
// its logs, saves, and ends; its failure anywhere before throws the CSV log away unfinished.
class StreamedLogs final : public KeptRecords {
 public:
  // Starts the CSV log in `workFolder` (ending in a separator). A failure to create or write it
  // is reported by SaveCsvLog.
  explicit StreamedLogs(const std::string& workFolder);

  void Keep(const RecordChunk& chunk, std::span<const std::size_t> which) override;
  void Reserve(std::size_t records) override;
  std::span<char> RoomAhead() override { return {}; }
  std::size_t size() const override { return wsjtxSizes_.size(); }
  std::string_view RecordAt(std::size_t number) override;
  void ForgetFrom(std::size_t count) override;
  // Puts the CSV log written so far in its place under `path`.
  void SaveCsvLog(const std::string& path) override;
  // Writes the WSJT-X log from the CSV log, read back from where it now stands: one temporary
  // file at a time stands beside the logs.
  void SaveWsjtxLog(const std::string& path) override;
  // Never copied: a log on its way to the disk has one owner.
  std::unique_ptr<KeptRecords> Copy() const override;

 private:
  ReplacingFile csv_;
  std::string csvPath_;              // where the CSV log was put
  std::vector<std::uint64_t> ends_;  // where each record's line end starts in the CSV log
  std::vector<std::uint32_t> wsjtxSizes_;
  std::string readBack_;  // bytes of the CSV log read back, from readBackStart_ on
  std::uint64_t readBackStart_ = 0;
};

}  // namespace adif2tabulon
