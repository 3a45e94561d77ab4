#pragma once

// What writing the logs asks of whoever shows a conversion: the "WSJT-X format" option and the
// two path boxes. On the command line the option is an argument and the paths are printed.

#include <string>

namespace adif2tabulon {

class LogPaths {
 public:
  virtual ~LogPaths() = default;

  // The output path box.
  virtual void SetCsvPath(const std::string& path) = 0;

  // The "WSJT-X format" option.
  virtual bool WsjtxFormatTicked() const = 0;
  // The second path box: shown at the first WSJT-X write and never hidden again.
  virtual void ShowWsjtxPath() = 0;
  virtual void SetWsjtxPath(const std::string& path) = 0;
};

}  // namespace adif2tabulon
