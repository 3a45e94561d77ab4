#include "reading/log_pieces.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace adif2tabulon {
namespace {

// The lines of `bytes`, read in pieces of about `readSize` bytes and split piece by piece.
std::vector<std::string> LinesOf(const std::string& bytes, std::size_t readSize) {
  std::istringstream input(bytes);
  LogPieces pieces(input, readSize);
  std::vector<std::string> lines;
  std::size_t linesBefore = 0;
  while (auto piece = pieces.Next()) {
    LineSplitter splitter(piece->Text());
    while (auto line = splitter.Next()) {
      lines.emplace_back(*line);
      EXPECT_EQ(linesBefore + splitter.LineCount(), lines.size());
    }
    if (splitter.InputEnded()) break;
    linesBefore += splitter.LineCount();
  }
  return lines;
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  // How many line ends the bytes hold: the lines a later read of the file numbers on from, past
  // a Ctrl-Z that ended this one too.
  std::size_t lineEnds;
};

TEST(LogPieces, SplitLinesByTheTextFileRulesWhereverAReadEnds) {
  const std::string longLine(200000, 'x');
  const std::string chunkMinusOne(65535, 'a');
  const LinesCase cases[] = {
      {"empty file", "", {}, 0},
      {"LF", "a\nb\n", {"a", "b"}, 2},
      {"no line end at the end", "a\nb", {"a", "b"}, 1},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, 2},
      {"lone CR", "a\rb\rc", {"a", "b", "c"}, 2},
      {"lone CR before CR LF", "a\r\r\nb", {"a", "", "b"}, 2},
      {"LF CR", "a\n\rb", {"a", "", "b"}, 2},
      {"empty lines", "\n\na", {"", "", "a"}, 2},
      {"bytes kept", "\xEF\xBB\xBF<x>\t\x01\xFF\n", {"\xEF\xBB\xBF<x>\t\x01\xFF"}, 1},
      {"Ctrl-Z ends its line",
       "ab\x1a"
       "cd\nef",
       {"ab", "ef"},
       1},
      {"Ctrl-Z first in a line ends the input", "a\n\x1a\nb\n", {"a"}, 3},
      {"Ctrl-Z first in the file",
       "\x1a"
       "a\n",
       {},
       1},
      {"Ctrl-Z padding after the last line", "a\r\n\x1a\x1a\x1a", {"a"}, 1},
      {"Ctrl-Z cuts before a lone CR",
       "a\x1a"
       "b\rc",
       {"a", "c"},
       1},
      {"long line", longLine + "\r\nz", {longLine, "z"}, 1},
      {"CR LF split between reads", chunkMinusOne + "\r\nb", {chunkMinusOne, "b"}, 1},
      {"lone CR at the end of a read", chunkMinusOne + "\rb", {chunkMinusOne, "b"}, 1},
      {"CR at the very end", "a\r", {"a"}, 1},
  };
  // Reads of one byte end between every CR and LF; 65536 is where the cases above put them.
  for (const std::size_t readSize : {1, 2, 3, 65536, 1 << 20}) {
    for (const auto& c : cases) {
      EXPECT_EQ(LinesOf(c.bytes, readSize), c.lines) << c.name << ", reads of " << readSize;
    }
  }
  for (const auto& c : cases) EXPECT_EQ(CountLineEnds(c.bytes), c.lineEnds) << c.name;
}

}  // namespace
}  // namespace adif2tabulon
