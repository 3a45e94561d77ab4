#pragma once

#include <algorithm>
#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "files/memory.h"
#include "record/text.h"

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
  // An empty piece with room for at least `capacity` bytes.
  LogPiece EmptyPiece(std::size_t capacity);

  std::istream& input_;
  std::size_t fullReadSize_;
  std::size_t readSize_;  // grows up to the size asked for, so a short log takes little memory
  LogPiece pending_;      // read but not yet handed out: the start of an unfinished line
  bool streamEnded_ = false;
  std::vector<LogPiece> spare_;
};

// Where the line after one whose line end (a CR or LF) stands at `lineEnd` starts: a CR
// followed by a LF ends one line, not two.
inline std::size_t NextLineStart(std::string_view text, std::size_t lineEnd) {
  const bool crLf = text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n';
  return lineEnd + (crLf ? 2 : 1);
}

// Where the lines of a text end, by the rules above; a Ctrl-Z, which decides what a line holds and
// where the input ends, ends no line. Lines are asked for in order, each from where NextLineStart
// puts it.
class LineEnds {
 public:
  explicit LineEnds(std::string_view text)
      : text_(text),
        nextLineFeed_(FindNear(text, '\n')),
        nextCarriageReturn_(FindNear(text, '\r')) {}

  // Where the line that starts at `lineStart` ends: at its CR or LF, or at the text's end.
  std::size_t EndOf(std::size_t lineStart) {
    if (nextLineFeed_ < lineStart) nextLineFeed_ = FindNear(text_, '\n', lineStart);
    if (nextCarriageReturn_ < lineStart) nextCarriageReturn_ = FindNear(text_, '\r', lineStart);
    return std::min({nextLineFeed_, nextCarriageReturn_, text_.size()});
  }

 private:
  std::string_view text_;
  // The first LF and CR not yet passed (npos for none): each is searched for again only once
  // passed, so a log with few of them is not searched line by line for them.
  std::size_t nextLineFeed_;
  std::size_t nextCarriageReturn_;
};

// How many line ends `text` holds, a CR at its very end among them. A Ctrl-Z ends no line, even
// where it ends the input, so it changes nothing here.
std::size_t CountLineEnds(std::string_view text);

// Where the last line end in `text` that no later byte can change ends, looking at the bytes from
// `from` on; 0 if none. A CR in the last byte may yet be followed by a LF, and waits for it.
std::size_t EndOfWholeLines(std::string_view text, std::size_t from = 0);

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
  LineEnds lineEnds_;
  std::size_t at_ = 0;
  std::size_t nextCtrlZ_;  // the first not yet passed, npos for none; searched for as lineEnds_ are
  std::size_t lineCount_ = 0;
  bool inputEnded_ = false;
};

}  // namespace adif2tabulon
