#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "files/memory.h"

namespace adif2tabulon {

// A log is split into lines the way old DOS and Windows text files are read:
// - a line ends at LF, at CR LF, or at a CR on its own; the line end is not part of the line;
// - Ctrl-Z (code 26) cuts its line short there, and standing first in a line it ends the input,
//   so files padded with Ctrl-Z after their last line read completely;
// - the last line needs no line end, and lines have no length limit;
// - bytes are passed on as they are.

// Consecutive whole lines of a log, read into memory as one block.
class LogPiece {
 public:
  std::string_view Text() const { return {bytes_.get(), size_}; }

 private:
  friend class LogPieces;
  files::MemoryBlock bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Reads a stream in pieces of whole lines, about `readSize` bytes each (a longer line makes its
// piece longer), so that each piece can be split into lines on its own.
class LogPieces {
 public:
  LogPieces(std::istream& input, std::size_t readSize);

  // The next piece; nullopt at the end of the stream. Throws IoError when the stream fails.
  std::optional<LogPiece> Next();
  // Takes back a piece no longer needed, so that its memory holds a later one.
  void Recycle(LogPiece&& piece);

 private:
  // Reads more of the stream behind what `pending_` holds; false at the end of the stream.
  bool ReadMore();
  // Where the last line that is surely whole ends in `pending_`, searching from `from`; 0 if none.
  std::size_t EndOfWholeLines(std::size_t from) const;
  // An empty piece with room for at least `capacity` bytes.
  LogPiece EmptyPiece(std::size_t capacity);

  std::istream& input_;
  std::size_t fullReadSize_;
  std::size_t readSize_;  // grows up to the size asked for, so a short log takes little memory
  LogPiece pending_;      // read but not yet handed out: the start of an unfinished line
  bool streamEnded_ = false;
  std::vector<LogPiece> spare_;
};

// The lines of a piece of a log, one after another.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view text);

  // The next line, pointing into the text; nullopt at the text's end or at a Ctrl-Z first in a
  // line, which ends the whole input.
  std::optional<std::string_view> Next();

  // How many lines Next has given, which is also the number of the last one, from 1.
  std::size_t LineCount() const { return lineCount_; }
  // Whether a Ctrl-Z first in a line ended the input.
  bool InputEnded() const { return inputEnded_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  // The first LF, CR and Ctrl-Z at or after at_, or the text's end: each is searched for again
  // only once passed, so a log with few of them is not searched line by line for them.
  std::size_t nextLineFeed_ = 0;
  std::size_t nextCarriageReturn_ = 0;
  std::size_t nextCtrlZ_ = 0;
  std::size_t lineCount_ = 0;
  bool inputEnded_ = false;
};

}  // namespace adif2tabulon
