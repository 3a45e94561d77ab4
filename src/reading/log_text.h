#pragma once

// A log as the ADI reader reads it, whatever form it was saved in: ADI bytes as they stand, a
// UTF-16 ADI log as its UTF-8 text, and an ADX (XML) log as ADI records of the same fields.

#include <istream>
#include <memory>
#include <string_view>

namespace adif2tabulon {

enum class LogForm { kAdi, kAdiUtf16LittleEndian, kAdiUtf16BigEndian, kAdx };

// The form of the log `input` holds from where it stands, told from its first bytes: ADX when,
// after an optional byte-order mark, it starts with "<?xml" or "<ADX" in any case; UTF-16 ADI
// when it starts with the mark FF FE or FE FF, or without a mark when its first bytes are ASCII
// text in UTF-16 (a NUL in every other byte from the first or the second, little- or big-endian);
// ADI otherwise. An ADX log is told the same way in UTF-16 without a mark. The stream is put back
// where it was.
LogForm FormOf(std::istream& input);

// The ADI text of the log `input` holds: the stream itself for ADI, otherwise a stream that reads
// `input` as it goes and gives the text. Like `input`, it can seek back to its start. An ADX log
// that is not well formed, or that the reader refuses, fails a read with RecordError naming
// `fileName` and the line.
class LogText {
 public:
  LogText(std::istream& input, std::string_view fileName);
  LogText(const LogText&) = delete;
  LogText& operator=(const LogText&) = delete;
  ~LogText();

  std::istream& Adi() { return adi_ ? *adi_ : input_; }

 private:
  std::istream& input_;
  std::unique_ptr<std::streambuf> translation_;
  std::unique_ptr<std::istream> adi_;
};

}  // namespace adif2tabulon
