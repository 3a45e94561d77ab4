#pragma once

#include <span>
#include <string>
#include <vector>

namespace adif2tabulon::cli {

// Readies the process for the converter and holds its arguments as UTF-8, whatever the system
// passes them as. On Windows the standard streams pass bytes unchanged (no CR added before LF)
// and a console shows UTF-8; on Linux a file-size limit surfaces as a write error instead of
// killing the program mid-file. Lives as long as `main`.
class ProgramStart {
 public:
  ProgramStart(int argc, char** argv);
  ~ProgramStart();
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;

  // The arguments after the program's name.
  std::span<char*> Arguments() { return std::span(pointers_).subspan(1); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
#ifdef _WIN32
  unsigned consoleCodePage_ = 0;  // to give back to the console at exit; 0 when untouched
#endif
};

}  // namespace adif2tabulon::cli
