/*
 * Output goes to a temporary file with a random name beside the target, and Commit renames it over
 * the target only after everything has been flushed and closed, so a failed or abandoned write
 * leaves the old target as it was. The constructor opens the temporary, and the write methods fill
 * it through one large buffer. Failed C library calls end in Fail, which discards the temporary
 * before throwing.
 */
#include "logfiles/replacing_file.h"

#include <cerrno>
#include <random>

#include "logfiles/io_error.h"

namespace adif2tabulon {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::size_t kWriteBuffer = 1 << 18;

std::string RandomSuffix() {
  static std::mt19937 generator{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string suffix = ".tmp-";
  for (int i = 0; i < 8; ++i) suffix += kDigits[generator() % 16];
  return suffix;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string targetPath, CreateFailure createFailure)
    : targetPath_(std::move(targetPath)),
      createFailure_(createFailure),
      // Made before the file, so that nothing can fail between creating it and owning it. The C
      // library ignores the size asked for unless it is given the buffer itself.
      buffer_(std::make_unique_for_overwrite<char[]>(kWriteBuffer)) {
  // Only a name already taken (EEXIST) is worth another suffix; a different error would meet the
  // next name too, so it ends the loop at once.
  for (int attempt = 0; attempt < kNameAttempts && file_ == nullptr; ++attempt) {
    std::string candidate = targetPath_ + RandomSuffix();
    errno = 0;
    // "x": never take over a file that is already there, whoever made it.
    file_ = std::fopen(candidate.c_str(), "wbx");
    if (file_ != nullptr) temporaryPath_ = std::move(candidate);
    if (file_ == nullptr && errno != EEXIST) Fail(errno, true);
  }
  if (file_ == nullptr) Fail(EEXIST, true);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kWriteBuffer);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::WriteLine(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2) {
    Fail(errno, false);
  }
}

void ReplacingFile::WriteBlock(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno, false);
}

void ReplacingFile::Commit() {
  if (std::fflush(file_) != 0) Fail(errno, false);
  const int closed = std::fclose(file_);
  // Cleared before the result is checked: fclose ends the stream even when it fails, and Discard,
  // called by Fail, would otherwise close it a second time.
  file_ = nullptr;
  if (closed != 0) Fail(errno, false);
  if (std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) Fail(errno, true);
  temporaryPath_.clear();
}

// Does nothing after a successful Commit, which leaves no open file and no temporary path, so the
// destructor can call it unconditionally.
void ReplacingFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
  temporaryPath_.clear();
}

void ReplacingFile::Fail(int errorNumber, bool creating) {
  if (errorNumber == 0) errorNumber = EIO;
  Discard();
  if (creating && createFailure_ == CreateFailure::kCannotCreateFile) {
    throw CannotCreateFileError(targetPath_, errorNumber);
  }
  throw IoErrorFor(errorNumber);
}

}  // namespace adif2tabulon
