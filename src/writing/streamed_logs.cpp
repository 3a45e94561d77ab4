#include "writing/streamed_logs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "files/files.h"
#include "files/io_error.h"
#include "files/memory.h"

namespace adif2tabulon {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A file read from its start, line after line, through a buffer of its own.
class ForwardReader {
 public:
  explicit ForwardReader(files::File& file) : file_(file) {}

  // The `size` bytes at `offset`, which is no earlier than the offset asked for before.
  std::string_view BytesAt(std::uint64_t offset, std::size_t size) {
    if (offset + size > start_ + held_) Refill(offset, size);
    return {buffer_.get() + (offset - start_), size};
  }

 private:
  void Refill(std::uint64_t offset, std::size_t size) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    // What is held from `offset` on moves to the front; the rest of the buffer is read into.
    const std::size_t kept =
        offset < start_ + held_ ? static_cast<std::size_t>(start_ + held_ - offset) : 0;
    const std::size_t capacity = std::max(kChunk, size);
    if (capacity > capacity_) {
      auto larger = std::make_unique_for_overwrite<char[]>(capacity);
      if (kept != 0) std::memcpy(larger.get(), buffer_.get() + held_ - kept, kept);
      buffer_ = std::move(larger);
      capacity_ = capacity;
    } else if (kept != 0) {
      std::memmove(buffer_.get(), buffer_.get() + held_ - kept, kept);
    }
    const std::uint64_t fileAt = start_ + held_;
    start_ = fileAt - kept;
    held_ = kept;
    // Bytes skipped between what was held and `offset` are read and passed over.
    if (offset > fileAt) Skip(offset - fileAt);
    while (held_ < capacity_) {
      const std::size_t got = file_.Read(buffer_.get() + held_, capacity_ - held_);
      if (got == 0) break;
      held_ += got;
    }
    if (offset + size > start_ + held_) throw files::SystemError::FromCLibrary(EIO);  // cut short
  }

  void Skip(std::uint64_t count) {
    file_.Seek(start_ + count);
    start_ += count;
  }

  files::File& file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::uint64_t start_ = 0;  // where the bytes held start in the file
  std::size_t held_ = 0;
};

std::uint32_t WsjtxSizeOf(const RecordChunk& chunk, std::size_t index) {
  // A WSJT-X line of 4 GB or more is no line a logger wrote; it is cut there.
  return static_cast<std::uint32_t>(
      std::min<std::size_t>(chunk.WsjtxSize(index), std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

StreamedLogs::StreamedLogs(const std::string& workFolder)
    : csv_(ReplacingFile::NamedAtCommit{}, workFolder + "Tabulon_local_log.csv",
           ReplacingFile::CreateFailure::kCannotCreateFile) {}

void StreamedLogs::Keep(const RecordChunk& chunk, std::span<const std::size_t> which) {
  std::uint64_t start = csv_.Written();
  for (const std::size_t i : which) {
    ends_.push_back(start + chunk[i].size());
    wsjtxSizes_.push_back(WsjtxSizeOf(chunk, i));
    start = ends_.back() + kLineEnd.size();
  }
  if (which.size() == chunk.size()) {
    // Every record new, as nearly always: the chunk holds them as the log does, in one block.
    csv_.WriteBlock(chunk.Bytes());
  } else {
    for (const std::size_t i : which) csv_.WriteLine(chunk[i]);
  }
}

void StreamedLogs::Reserve(std::size_t records) {
  // Filled as the log is read, one page after another: in large pages, a fault for 2 MB each.
  const auto reserve = [records](auto& places) {
    if (places.capacity() >= places.size() + records) return;
    places.reserve(places.size() + records);
    files::PreferLargePages(places.data() + places.size(),
                            (places.capacity() - places.size()) * sizeof(places[0]));
  };
  reserve(ends_);
  reserve(wsjtxSizes_);
}

std::string_view StreamedLogs::RecordAt(std::size_t number) {
  const std::uint64_t start = number == 0 ? 0 : ends_[number - 1] + kLineEnd.size();
  const std::uint64_t end = ends_[number];
  if (start < readBackStart_ || end > readBackStart_ + readBack_.size()) {
    // A log given twice, or two loggers' exports of the same contacts, repeat them in their
    // order: the records after this one are read with it, and a call to the system serves many.
    constexpr std::uint64_t kReadAhead = 32 << 10;
    const std::uint64_t written = std::max(csv_.Written(), start);  // less after a failure
    const std::uint64_t size = std::min(std::max(end - start, kReadAhead), written - start);
    csv_.ReadBack(start, static_cast<std::size_t>(size), readBack_);
    readBackStart_ = start;
  }
  const std::size_t from = static_cast<std::size_t>(start - readBackStart_);
  return std::string_view(readBack_).substr(from, static_cast<std::size_t>(end - start));
}

void StreamedLogs::ForgetFrom(std::size_t count) {
  if (count >= size()) return;
  ends_.resize(count);
  wsjtxSizes_.resize(count);
  csv_.CutTo(count == 0 ? 0 : ends_.back() + kLineEnd.size());
  readBack_.clear();
  readBackStart_ = 0;
}

void StreamedLogs::SaveCsvLog(const std::string& path) {
  csv_.Commit(path);
  csvPath_ = path;
}

void StreamedLogs::SaveWsjtxLog(const std::string& path) {
  ReplacingFile wsjtx(path, ReplacingFile::CreateFailure::kIoError);
  try {
    files::File csv = files::File::OpenForReading(csvPath_);
    ForwardReader reader(csv);
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
      wsjtx.WriteLine(reader.BytesAt(start, wsjtxSizes_[i]));
      start = ends_[i] + kLineEnd.size();
    }
    csv.Close();
  } catch (const files::SystemError& error) {
    throw IoErrorFor(error, path);
  }
  wsjtx.Commit();
}

std::unique_ptr<KeptRecords> StreamedLogs::Copy() const {
  throw std::logic_error("the command line's logs are streamed to the disk and not copied");
}

}  // namespace adif2tabulon
