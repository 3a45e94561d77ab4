#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/files.h"
#include "writing/log_sink.h"

namespace adif2tabulon {

// Writes a file beside `targetPath` and puts it in the target's place only once it is complete
// and on the disk, so an earlier log of that name is either replaced whole or left exactly as it
// was, even across a power cut. Errors are reported as IoError naming the target, never the
// temporary file.
class ReplacingFile final : public LogSink {
 public:
  // How a failure to create the file is worded: the CSV log says "Cannot create file", the
  // WSJT-X log gives the plain I/O error.
  enum class CreateFailure { kCannotCreateFile, kIoError };

  ReplacingFile(std::string targetPath, CreateFailure createFailure);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Without Commit, the temporary file is removed and the target is untouched.
  ~ReplacingFile();

  // Writes `line` followed by CR LF.
  void WriteLine(std::string_view line) override;
  // Writes `bytes` as they are: many lines at once, each with its line end.
  void WriteBlock(std::string_view bytes) override;
  // Completes the file and moves it over the target.
  void Commit();

 private:
  void WriteBuffered();
  [[noreturn]] void Fail(const files::SystemError& error, bool creating);
  void Discard();

  std::string targetPath_;
  std::string temporaryPath_;
  CreateFailure createFailure_;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  std::size_t unflushed_ = 0;  // written since the system was last asked to flush
  std::optional<files::File> file_;
};

}  // namespace adif2tabulon
