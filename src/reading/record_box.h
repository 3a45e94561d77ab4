#pragma once

// Where reading a log shows the records it keeps. The command line and the follower show them
// nowhere and give a NoRecordBox.

#include <span>
#include <string_view>

namespace adif2tabulon {

class RecordBox {
 public:
  virtual ~RecordBox() = default;

  virtual void ClearRecords() = 0;
  // Called with records in large batches, in the order kept.
  virtual void AppendRecords(std::span<const std::string_view> records) = 0;
};

// A record box that shows nothing, for whoever reads a log without showing its records.
class NoRecordBox final : public RecordBox {
 public:
  void ClearRecords() override {}
  void AppendRecords(std::span<const std::string_view>) override {}
};

}  // namespace adif2tabulon
