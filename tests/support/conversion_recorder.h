#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reading/record_box.h"
#include "state/record_store.h"
#include "support/held_run.h"
#include "writing/log_paths.h"

namespace adif2tabulon::testing {

// The records as plain strings, for comparing and printing.
inline std::vector<std::string> AsLines(const RecordStore& records) {
  return {records.begin(), records.end()};
}

// Remembers what a conversion showed: its records and the paths of its logs.
class ConversionRecorder : public RecordBox, public LogPaths {
 public:
  void ClearRecords() override { records.clear(); }
  void AppendRecords(std::span<const std::string_view> batch) override {
    records.insert(records.end(), batch.begin(), batch.end());
  }
  void SetCsvPath(const std::string& path) override { csvPath = path; }
  void SetWsjtxPath(const std::string& path) override {
    wsjtxPath = path;
    wsjtxPathShown = true;
  }

  std::vector<std::string> records;
  std::string csvPath;
  std::string wsjtxPath;
  bool wsjtxTicked = false;
  bool wsjtxPathShown = false;
};

}  // namespace adif2tabulon::testing
