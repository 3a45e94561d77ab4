#pragma once

// The few things a conversion asks of the window. The window implements them with its controls;
// the command line and the tests implement them too.

#include <span>
#include <string>
#include <string_view>

namespace adif2tabulon {

// The record box, where reading a log shows the records it keeps.
class RecordBox {
 public:
  virtual ~RecordBox() = default;

  virtual void ClearRecords() = 0;
  // Called with records in large batches, in the order kept.
  virtual void AppendRecords(std::span<const std::string_view> records) = 0;
};

// What writing the logs asks of the window: the "WSJT-X format" option and the two path boxes.
class OutputWindow {
 public:
  virtual ~OutputWindow() = default;

  // The output path box.
  virtual void SetCsvPath(const std::string& path) = 0;

  // The "WSJT-X format" option.
  virtual bool WsjtxFormatTicked() const = 0;
  // The second path box: shown at the first WSJT-X write and never hidden again.
  virtual void ShowWsjtxPath() = 0;
  virtual void SetWsjtxPath(const std::string& path) = 0;
};

}  // namespace adif2tabulon
