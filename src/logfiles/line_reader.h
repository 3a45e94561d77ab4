#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace adif2tabulon {

// Splits a byte stream into lines the way old DOS and Windows text files are read:
// - a line ends at LF, at CR LF, or at a CR on its own; the line end is not part of the line;
// - Ctrl-Z (code 26) cuts its line short there, and standing first in a line it ends the input,
//   so files padded with Ctrl-Z after their last line read completely;
// - the last line needs no line end, and lines have no length limit;
// - bytes are passed on as they are.
// Only the current line is held in memory, whatever the size of the stream.
class LineReader {
 public:
  explicit LineReader(std::istream& input);

  // The next line, valid until the next call; nullopt at the end of the input.
  // Throws IoError when the stream fails.
  std::optional<std::string_view> ReadLine();

  // The number, from 1, of the line ReadLine last returned.
  std::size_t LineNumber() const { return lineNumber_; }

 private:
  // Moves the current line to the buffer's front and reads more of the stream behind it.
  void Refill();

  std::istream& input_;
  std::string buffer_;
  std::size_t dataEnd_ = 0;  // the bytes read lie before this index
  std::size_t lineStart_ = 0;
  std::size_t lineNumber_ = 0;
  bool streamEnded_ = false;
  bool inputEnded_ = false;
};

}  // namespace adif2tabulon
