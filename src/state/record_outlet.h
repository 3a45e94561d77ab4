#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "state/record_store.h"

namespace adif2tabulon {

// Where a run puts the records it keeps when it does not hold them itself: the command line
// writes each one into its CSV log as it is kept, and reads one back only to tell a new record
// from an equal one kept earlier. Such a run is all or nothing by its logs being thrown away:
// after a conversion that failed, it is not saved.
class RecordOutlet {
 public:
  // Keeps the records of `chunk` whose indexes `which` gives, in rising order.
  virtual void Keep(const RecordChunk& chunk, std::span<const std::size_t> which) = 0;
  // Makes room for about `records` more, as a log of that many is about to be read.
  virtual void Reserve(std::size_t records) = 0;
  // How many records it keeps.
  virtual std::size_t size() const = 0;
  // The text of record `number`, valid until the next call.
  virtual std::string_view RecordAt(std::size_t number) = 0;

 protected:
  ~RecordOutlet() = default;
};

}  // namespace adif2tabulon
