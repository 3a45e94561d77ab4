#include "logfiles/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "logfiles/io_error.h"

namespace adif2tabulon {
namespace {

constexpr std::size_t kReadSize = 1 << 16;
constexpr char kCtrlZ = '\x1a';

std::size_t FindByte(std::string_view text, char byte, std::size_t from, std::size_t to) {
  const void* found = std::memchr(text.data() + from, byte, to - from);
  return found ? static_cast<const char*>(found) - text.data() : std::string_view::npos;
}

}  // namespace

LineReader::LineReader(std::istream& input) : input_(input) {}

void LineReader::Refill() {
  // Moves the unread rest to the front; the buffer grows only for a line longer than it.
  if (lineStart_ > 0) {
    std::copy(buffer_.begin() + lineStart_, buffer_.begin() + dataEnd_, buffer_.begin());
    dataEnd_ -= lineStart_;
    lineStart_ = 0;
  }
  if (buffer_.size() < dataEnd_ + kReadSize)
    buffer_.resize(std::max(2 * buffer_.size(), dataEnd_ + kReadSize));
  std::streamsize got = 0;
  try {
    got = input_.rdbuf()->sgetn(buffer_.data() + dataEnd_, kReadSize);
  } catch (const std::ios_base::failure& failure) {
    // File streams report a failed read by throwing, with the system's error number.
    throw IoErrorFor(failure.code().value() > 0 ? failure.code().value() : EIO);
  }
  dataEnd_ += static_cast<std::size_t>(got);
  if (got < static_cast<std::streamsize>(kReadSize)) streamEnded_ = true;
}

std::optional<std::string_view> LineReader::ReadLine() {
  if (inputEnded_) return std::nullopt;
  // Offsets from the line's start survive the buffer moving the line to its front on a refill.
  std::size_t scanned = 0;
  std::size_t lineLength = 0;
  std::size_t lineEndLength = 0;
  for (;;) {
    const std::string_view rest(buffer_.data() + lineStart_, dataEnd_ - lineStart_);
    const std::size_t lineFeed = FindByte(rest, '\n', scanned, rest.size());
    const std::size_t limit = lineFeed == std::string_view::npos ? rest.size() : lineFeed;
    const std::size_t carriageReturn = FindByte(rest, '\r', scanned, limit);
    if (carriageReturn != std::string_view::npos) {
      // Whether this CR stands alone depends on the byte after it, which may not be read yet.
      if (carriageReturn + 1 == rest.size() && !streamEnded_) {
        scanned = carriageReturn;
        Refill();
        continue;
      }
      const bool crLf = carriageReturn + 1 < rest.size() && rest[carriageReturn + 1] == '\n';
      lineLength = carriageReturn;
      lineEndLength = crLf ? 2 : 1;
      break;
    }
    if (lineFeed != std::string_view::npos) {
      lineLength = lineFeed;
      lineEndLength = 1;
      break;
    }
    if (!streamEnded_) {
      scanned = rest.size();
      Refill();
      continue;
    }
    if (rest.empty()) return std::nullopt;
    lineLength = rest.size();
    break;
  }

  const std::string_view line(buffer_.data() + lineStart_, lineLength);
  lineStart_ += lineLength + lineEndLength;
  const std::size_t ctrlZ = line.find(kCtrlZ);
  if (ctrlZ == 0) {
    inputEnded_ = true;
    return std::nullopt;
  }
  ++lineNumber_;
  return line.substr(0, ctrlZ);
}

}  // namespace adif2tabulon
