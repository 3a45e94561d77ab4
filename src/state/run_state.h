#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "state/kept_records.h"
#include "state/record_index.h"

namespace adif2tabulon {

// What one run of the program remembers between conversions. It only grows: every conversion
// appends its kept records, so the CSV log of a run holds the records of all files converted in it.
struct RunState {
  // Every CSV record kept since the state was created, in the order kept, wherever the run keeps
  // them. A conversion adds a record only when no equal one is here, so that a log converted
  // twice, or two logs holding the same contacts, give each contact once.
  std::unique_ptr<KeptRecords> ConvertedLines;
  // ConvertedLines by their text, each numbered as there: which contacts the run holds.
  RecordIndex ConvertedLinesIndex;
  // The station callsign of the last record that had one; names the output files.
  std::string StationCallsign;
  // The folder the output files go to, ending in a separator.
  std::string WorkFolder;

  RunState() = default;
  RunState(const RunState& other);
  RunState& operator=(const RunState& other);
  RunState(RunState&&) noexcept = default;
  RunState& operator=(RunState&&) noexcept = default;

  // How many records the run keeps.
  std::size_t RecordCount() const { return ConvertedLines->size(); }
  // The text of record `number` of those kept, valid until the next call.
  std::string_view RecordAt(std::size_t number) const { return ConvertedLines->RecordAt(number); }

  // A fresh state keeping its records in `records` and writing to the process's current folder.
  static RunState Create(std::unique_ptr<KeptRecords> records);
  // The work folder of a run writing to `folder`: the separator appended without looking, as the
  // current folder's is.
  static std::string WorkFolderOf(const std::string& folder);
  // The same writing to `folder`.
  static RunState Create(const std::string& folder, std::unique_ptr<KeptRecords> records);
};

}  // namespace adif2tabulon
