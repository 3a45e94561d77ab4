#include <algorithm>
#include <vector>

#include "files/files.h"

namespace adif2tabulon::files {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// Reads a File through a buffer of its own; large reads go straight from the file into the
// caller's memory.
class FileReadBuffer : public std::streambuf {
 public:
  explicit FileReadBuffer(File file) : file_(std::move(file)), buffer_(kBufferSize) {}

 protected:
  int_type underflow() override {
    if (gptr() == egptr()) {
      const std::size_t got = ReadFromFile(buffer_.data(), buffer_.size());
      setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    }
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

  std::streamsize xsgetn(char* into, std::streamsize count) override {
    std::streamsize taken = std::min(count, static_cast<std::streamsize>(egptr() - gptr()));
    std::copy_n(gptr(), taken, into);
    gbump(static_cast<int>(taken));
    while (taken < count) {
      const std::size_t got = ReadFromFile(into + taken, static_cast<std::size_t>(count - taken));
      if (got == 0) break;
      taken += static_cast<std::streamsize>(got);
    }
    return taken;
  }

  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode which) override {
    if (direction == std::ios_base::cur && offset == 0) {
      return pos_type(static_cast<off_type>(position_) - (egptr() - gptr()));
    }
    if (direction == std::ios_base::beg) return seekpos(pos_type(offset), which);
    if (direction == std::ios_base::end) {
      // Asked once, before reading, for how long the log is.
      try {
        return seekpos(pos_type(static_cast<off_type>(file_.Status().size) + offset), which);
      } catch (const SystemError&) {
        return pos_type(off_type(-1));
      }
    }
    return pos_type(off_type(-1));
  }

  pos_type seekpos(pos_type position, std::ios_base::openmode) override {
    if (position < 0) return pos_type(off_type(-1));
    try {
      file_.Seek(static_cast<std::uint64_t>(off_type(position)));
    } catch (const SystemError&) {
      return pos_type(off_type(-1));  // the stream reports it as a failed seek
    }
    position_ = static_cast<std::uint64_t>(off_type(position));
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return position;
  }

 private:
  std::size_t ReadFromFile(char* into, std::size_t size) {
    const std::size_t got = file_.Read(into, size);
    position_ += got;
    return got;
  }

  File file_;
  std::vector<char> buffer_;
  std::uint64_t position_ = 0;  // of the file, just past what has been read from it
};

// The stream owns its buffer, which owns the file.
class LogStream : public std::istream {
 public:
  explicit LogStream(File file) : std::istream(nullptr), buffer_(std::move(file)) {
    rdbuf(&buffer_);
  }

 private:
  FileReadBuffer buffer_;
};

}  // namespace

std::unique_ptr<std::istream> OpenLogForReading(const std::string& path) {
  return std::make_unique<LogStream>(File::OpenForReading(path));
}

}  // namespace adif2tabulon::files
