#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "state/record_store.h"

namespace adif2tabulon {

// Where a run keeps its records, and what its logs are made from. Reading hands it each record
// it keeps and reads one back to tell a repeated contact; saving puts the logs in place. Two
// kinds: held in memory and written whole at each save (HeldLogs, for the window and following,
// which save again and again), and streamed into the CSV log as they are kept (StreamedLogs, for
// the command line, which saves once and so holds about a dozen bytes a contact).
class KeptRecords {
 public:
  virtual ~KeptRecords() = default;

  // Keeps the records of `chunk` whose indexes `which` gives, in rising order.
  virtual void Keep(const RecordChunk& chunk, std::span<const std::size_t> which) = 0;
  // Makes room for about `records` more, as a log of that many is about to be read.
  virtual void Reserve(std::size_t records) = 0;
  // The memory the next records kept are copied into, as far as it is set aside already; empty
  // when they are not copied into memory.
  virtual std::span<char> RoomAhead() = 0;
  // How many records it keeps.
  virtual std::size_t size() const = 0;
  // The text of record `number`, valid until the next call.
  virtual std::string_view RecordAt(std::size_t number) = 0;
  // Keeps only the first `count` records: those of a log that failed go again.
  virtual void ForgetFrom(std::size_t count) = 0;

  // Puts the CSV log of every record kept at `path`: the whole log, complete and on the disk,
  // or, after a failure, the earlier one as it was. Throws IoError ("Cannot create file ..."
  // when it cannot be made).
  virtual void SaveCsvLog(const std::string& path) = 0;
  // Puts the WSJT-X log at `path` in the same way, after SaveCsvLog. Throws IoError.
  virtual void SaveWsjtxLog(const std::string& path) = 0;

  // A copy holding the same records, for a run that is copied.
  virtual std::unique_ptr<KeptRecords> Copy() const = 0;
};

}  // namespace adif2tabulon
