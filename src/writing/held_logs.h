#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "state/kept_records.h"
#include "state/record_store.h"

namespace adif2tabulon {

// The records of a run held in memory, as the CSV log holds them, and both logs written whole
// from them at each save: the window and following save after every conversion, each time with
// the records of the whole run.
class HeldLogs final : public KeptRecords {
 public:
  void Keep(const RecordChunk& chunk, std::span<const std::size_t> which) override;
  // The records grow in large blocks of their own, each sized from what is held already.
  void Reserve(std::size_t) override {}
  std::span<char> RoomAhead() override;
  std::size_t size() const override { return records_.size(); }
  std::string_view RecordAt(std::size_t number) override { return records_[number]; }
  void ForgetFrom(std::size_t count) override { records_.KeepFirst(count); }
  void SaveCsvLog(const std::string& path) override;
  void SaveWsjtxLog(const std::string& path) override;
  std::unique_ptr<KeptRecords> Copy() const override { return std::make_unique<HeldLogs>(*this); }

  const RecordStore& Records() const { return records_; }

 private:
  RecordStore records_;
};

}  // namespace adif2tabulon
