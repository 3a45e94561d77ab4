#pragma once

#include <string_view>

namespace adif2tabulon {

// Where the bytes of a log go as it is written: a file that replaces the earlier log, or, for
// checking what a log would hold, memory.
class LogSink {
 public:
  // Writes `bytes` as they are: many lines at once, each with its line end.
  virtual void WriteBlock(std::string_view bytes) = 0;
  // Writes `line` followed by CR LF.
  virtual void WriteLine(std::string_view line) = 0;

 protected:
  ~LogSink() = default;
};

}  // namespace adif2tabulon
