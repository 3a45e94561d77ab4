#pragma once

#include <cstdint>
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
  // A file whose target is named only when it is complete (the command line's logs are named
  // after the last contact's station): it is written as `stem` followed by a temporary suffix,
  // and a failure is kept, the writes after it dropped, until Commit names the target and reports
  // it, as a failure would have been reported had the target been known.
  struct NamedAtCommit {};
  ReplacingFile(NamedAtCommit, std::string stem, CreateFailure createFailure);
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
  // The same for a file named at commit, moving it over `targetPath`.
  void Commit(std::string targetPath);

  // Drops what was written from `size` bytes on; writing goes on from there.
  void CutTo(std::uint64_t size);

  // How many bytes were written so far.
  std::uint64_t Written() const { return inFile_ + buffered_; }
  // The `size` bytes written `offset` bytes from the start into `into`; fewer, or none, once the
  // file failed (a failure Commit reports).
  void ReadBack(std::uint64_t offset, std::size_t size, std::string& into);

 private:
  void Create(const std::string& stem);
  void WriteBuffered();
  // Reports a failure; a file named at commit keeps it until then.
  void Fail(const files::SystemError& error, bool creating);
  [[noreturn]] void Report(const files::SystemError& error, bool creating);
  void Discard();

  std::string targetPath_;
  std::string temporaryPath_;
  CreateFailure createFailure_;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  std::size_t unflushed_ = 0;  // written since the system was last asked to flush
  std::uint64_t inFile_ = 0;   // handed to the system
  std::optional<files::File> file_;
  bool namedAtCommit_ = false;
  struct KeptFailure {
    files::SystemError error;
    bool creating;
  };
  std::optional<KeptFailure> failure_;  // kept for Commit, in a file named at commit
};

}  // namespace adif2tabulon
