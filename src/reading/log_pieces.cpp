#include "reading/log_pieces.h"

#include <algorithm>
#include <cerrno>

#include "files/files.h"
#include "files/io_error.h"

namespace adif2tabulon {
namespace {

constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kFirstReadSize = std::size_t{64} << 10;

}  // namespace

LogPieces::LogPieces(std::istream& input, std::size_t readSize)
    : input_(input), fullReadSize_(readSize), readSize_(std::min(readSize, kFirstReadSize)) {}

bool LogPieces::ReadMore() {
  if (pending_.capacity_ < pending_.size_ + readSize_) {
    LogPiece larger = EmptyPiece(std::max(2 * pending_.capacity_, pending_.size_ + 2 * readSize_));
    std::copy_n(pending_.bytes_.get(), pending_.size_, larger.bytes_.get());
    larger.size_ = pending_.size_;
    pending_ = std::move(larger);
  }
  std::streamsize got = 0;
  try {
    got = input_.rdbuf()->sgetn(pending_.bytes_.get() + pending_.size_,
                                static_cast<std::streamsize>(readSize_));
  } catch (const files::SystemError& error) {
    throw IoErrorFor(error);
  } catch (const std::ios_base::failure& failure) {
    // File streams report a failed read by throwing, with the system's error number.
    const int number = failure.code().value();
    throw IoErrorFor(files::SystemError::FromCLibrary(number > 0 ? number : EIO));
  }
  pending_.size_ += static_cast<std::size_t>(got);
  if (got < static_cast<std::streamsize>(readSize_)) streamEnded_ = true;
  return !streamEnded_;
}

void LogPieces::Recycle(LogPiece&& piece) {
  // Fresh memory costs a page fault per page; a few pieces in flight are all that need keeping.
  constexpr std::size_t kSparePieces = 8;
  if (spare_.size() < kSparePieces) spare_.push_back(std::move(piece));
}

LogPiece LogPieces::EmptyPiece(std::size_t capacity) {
  const auto fits = std::find_if(spare_.begin(), spare_.end(), [&](const LogPiece& spare) {
    return spare.capacity_ >= capacity;
  });
  LogPiece piece;
  if (fits != spare_.end()) {
    piece = std::move(*fits);
    spare_.erase(fits);
  } else {
    piece.bytes_ = files::NewMemoryBlock(capacity);
    piece.capacity_ = capacity;
  }
  piece.size_ = 0;
  return piece;
}

std::optional<LogPiece> LogPieces::Next() {
  // What was carried over holds no line end, but for a CR in its last byte.
  std::size_t searchFrom = pending_.size_ > 0 ? pending_.size_ - 1 : 0;
  std::size_t end = 0;
  while (end == 0 && !streamEnded_) {
    ReadMore();
    end = streamEnded_ ? pending_.size_ : EndOfWholeLines(pending_.Text(), searchFrom);
    if (pending_.size_ > 0) searchFrom = pending_.size_ - 1;
  }
  if (end == 0) end = pending_.size_;
  if (end == 0) return std::nullopt;
  readSize_ = std::min(2 * readSize_, fullReadSize_);

  LogPiece piece = std::move(pending_);
  pending_ = LogPiece();
  const std::size_t rest = piece.size_ - end;
  if (rest > 0) {
    // Room for a usual line besides the read, so that spare pieces fit.
    pending_ = EmptyPiece(std::max(rest, readSize_) + readSize_);
    std::copy_n(piece.bytes_.get() + end, rest, pending_.bytes_.get());
    pending_.size_ = rest;
  }
  piece.size_ = end;
  return piece;
}

std::size_t CountLineEnds(std::string_view text) {
  LineEnds lineEnds(text);
  std::size_t count = 0;
  for (std::size_t end = lineEnds.EndOf(0); end < text.size();
       end = lineEnds.EndOf(NextLineStart(text, end))) {
    ++count;
  }
  return count;
}

std::size_t EndOfWholeLines(std::string_view text, std::size_t from) {
  // From the end, so that only the last line is searched; bytes before `from` were searched
  // already, so a long line read in many steps is searched once.
  for (std::size_t at = text.size(); at > from;) {
    --at;
    if (text[at] == '\n') return at + 1;
    if (text[at] == '\r' && at + 1 < text.size()) return NextLineStart(text, at);
  }
  return 0;
}

LineSplitter::LineSplitter(std::string_view text)
    : text_(text), lineEnds_(text), nextCtrlZ_(FindNear(text, kCtrlZ)) {}

std::optional<std::string_view> LineSplitter::Next() {
  if (inputEnded_ || at_ >= text_.size()) return std::nullopt;
  if (nextCtrlZ_ < at_) nextCtrlZ_ = FindNear(text_, kCtrlZ, at_);
  const std::size_t lineStart = at_;
  const std::size_t lineEnd = lineEnds_.EndOf(lineStart);
  at_ = lineEnd < text_.size() ? NextLineStart(text_, lineEnd) : lineEnd;
  if (nextCtrlZ_ == lineStart && lineStart < lineEnd) {
    inputEnded_ = true;
    return std::nullopt;
  }
  ++lineCount_;
  return text_.substr(lineStart, std::min(lineEnd, nextCtrlZ_) - lineStart);
}

}  // namespace adif2tabulon
