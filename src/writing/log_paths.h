#pragma once

// Where a conversion shows the paths of the logs it writes: the window's two path boxes. The
// command line prints them, and following hands them on to whoever shows them.

#include <string>

namespace adif2tabulon {

class LogPaths {
 public:
  virtual ~LogPaths() = default;

  // The output path box.
  virtual void SetCsvPath(const std::string& path) = 0;
  // The second path box: shown with the first WSJT-X log's path and never hidden again.
  virtual void SetWsjtxPath(const std::string& path) = 0;
};

}  // namespace adif2tabulon
