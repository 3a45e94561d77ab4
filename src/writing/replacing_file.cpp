#include "writing/replacing_file.h"

#include <algorithm>
#include <random>

#include "files/io_error.h"

namespace adif2tabulon {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::size_t kWriteBuffer = 1 << 18;
// How much is written between asking the system to start putting it on the disk.
constexpr std::size_t kFlushStep = std::size_t{8} << 20;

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
      // Made before the file, so that nothing can fail between creating it and owning it.
      buffer_(std::make_unique_for_overwrite<char[]>(kWriteBuffer)) {
  Create(targetPath_);
}

ReplacingFile::ReplacingFile(NamedAtCommit, std::string stem, CreateFailure createFailure)
    : createFailure_(createFailure),
      buffer_(std::make_unique_for_overwrite<char[]>(kWriteBuffer)),
      namedAtCommit_(true) {
  Create(stem);
}

void ReplacingFile::Create(const std::string& stem) {
  for (int attempt = 1; !file_; ++attempt) {
    std::string candidate = stem + RandomSuffix();
    try {
      // Never takes over a file that is already there, whoever made it.
      file_ = files::File::CreateNew(candidate);
      temporaryPath_ = std::move(candidate);
    } catch (const files::SystemError& error) {
      if (!error.NameTaken() || attempt == kNameAttempts) return Fail(error, true);
    }
  }
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::WriteLine(std::string_view line) {
  WriteBlock(line);
  WriteBlock("\r\n");
}

void ReplacingFile::WriteBlock(std::string_view bytes) {
  // A large block goes through the buffer too. Measured on a Linux virtual machine, the system
  // took 144 MB in 0.04 s from the buffer's same few pages but in 0.2 s from the records' own
  // pages; the copy here costs about 0.015 s.
  while (bytes.size() > kWriteBuffer - buffered_) {
    const std::size_t room = kWriteBuffer - buffered_;
    std::copy_n(bytes.data(), room, buffer_.get() + buffered_);
    buffered_ = kWriteBuffer;
    bytes.remove_prefix(room);
    WriteBuffered();
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.get() + buffered_);
  buffered_ += bytes.size();
}

void ReplacingFile::WriteBuffered() {
  if (!file_) {  // failed, in a file named at commit: the failure waits for Commit
    buffered_ = 0;
    return;
  }
  try {
    file_->Write(std::string_view(buffer_.get(), buffered_));
    inFile_ += buffered_;
    unflushed_ += buffered_;
    buffered_ = 0;
    if (unflushed_ >= kFlushStep) {
      // The disk writes while the rest is produced, instead of all of it at Commit.
      file_->StartFlushToDisk();
      unflushed_ = 0;
    }
  } catch (const files::SystemError& error) {
    Fail(error, false);
  }
}

void ReplacingFile::CutTo(std::uint64_t size) {
  if (size >= inFile_) {
    buffered_ = std::min<std::size_t>(buffered_, static_cast<std::size_t>(size - inFile_));
    return;
  }
  buffered_ = 0;
  if (!file_) return;  // failed: nothing more is written
  try {
    file_->CutTo(size);
    inFile_ = size;
  } catch (const files::SystemError& error) {
    Fail(error, false);
  }
}

void ReplacingFile::Commit(std::string targetPath) {
  targetPath_ = std::move(targetPath);
  namedAtCommit_ = false;
  if (failure_) Report(failure_->error, failure_->creating);
  Commit();
}

void ReplacingFile::ReadBack(std::uint64_t offset, std::size_t size, std::string& into) {
  into.resize(size);
  std::size_t got = 0;
  try {
    while (got < size && offset + got < inFile_ && file_) {
      const std::size_t count =
          file_->ReadAt(offset + got, into.data() + got,
                        std::min<std::uint64_t>(size - got, inFile_ - offset - got));
      if (count == 0) break;
      got += count;
    }
  } catch (const files::SystemError& error) {
    Fail(error, false);
  }
  // What the system has not been handed yet is in the buffer.
  if (got < size && offset + got >= inFile_ && file_) {
    const std::size_t from = static_cast<std::size_t>(offset + got - inFile_);
    const std::size_t count = std::min(size - got, buffered_ - std::min(buffered_, from));
    std::copy_n(buffer_.get() + from, count, into.data() + got);
    got += count;
  }
  into.resize(got);
}

void ReplacingFile::Commit() {
  WriteBuffered();
  try {
    // On the disk before it takes the target's name: otherwise, after a power cut, the name could
    // point at a file whose contents never got there.
    file_->FlushToDisk();
    file_->Close();
  } catch (const files::SystemError& error) {
    Fail(error, false);
  }
  file_.reset();
  try {
    files::PutInPlace(temporaryPath_, targetPath_);
  } catch (const files::SystemError& error) {
    Fail(error, true);
  }
  temporaryPath_.clear();
}

void ReplacingFile::Discard() {
  file_.reset();
  if (!temporaryPath_.empty()) files::RemoveFileQuietly(temporaryPath_);
  temporaryPath_.clear();
}

void ReplacingFile::Fail(const files::SystemError& error, bool creating) {
  if (!namedAtCommit_) Report(error, creating);
  Discard();
  buffered_ = 0;
  if (!failure_) failure_ = KeptFailure{error, creating};
}

void ReplacingFile::Report(const files::SystemError& error, bool creating) {
  Discard();
  if (creating && createFailure_ == CreateFailure::kCannotCreateFile) {
    throw CannotCreateFileError(targetPath_, error);
  }
  throw IoErrorFor(error, targetPath_);
}

}  // namespace adif2tabulon
