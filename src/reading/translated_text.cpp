/*
 * Hands out translated text a chunk at a time. underflow calls Translate only once the get area is
 * used up, and the told position counts translated bytes, not input bytes. A seek to the start
 * rewinds the input and drops the current chunk.
 */
#include "reading/translated_text.h"

#include <cerrno>

#include "files/io_error.h"

namespace adif2tabulon {

TranslatedText::TranslatedText(std::istream& input) : input_(input), inputStart_(input.tellg()) {}

std::size_t TranslatedText::ReadInput(char* into, std::size_t size) {
  return static_cast<std::size_t>(input_.rdbuf()->sgetn(into, static_cast<std::streamsize>(size)));
}

TranslatedText::int_type TranslatedText::underflow() {
  if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
  // Counted before the clear: with chunks of 10 and 5 bytes, before_ is 10 while the second is
  // read.
  before_ += text_.size();
  text_.clear();
  while (text_.empty() && !ended_) ended_ = !Translate(text_);
  setg(text_.data(), text_.data(), text_.data() + text_.size());
  return text_.empty() ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

TranslatedText::pos_type TranslatedText::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                 std::ios_base::openmode which) {
  if (direction == std::ios_base::cur && offset == 0) {
    return pos_type(static_cast<off_type>(before_ + static_cast<std::size_t>(gptr() - eback())));
  }
  if (direction == std::ios_base::beg) return seekpos(pos_type(offset), which);
  return pos_type(off_type(-1));
}

TranslatedText::pos_type TranslatedText::seekpos(pos_type position, std::ios_base::openmode) {
  // Only the start: text is made as it is read, so any other place would mean making it again.
  if (position != pos_type(0)) return pos_type(off_type(-1));
  // seekg fails while failbit is set, so the flags are cleared first.
  input_.clear();
  if (!input_.seekg(inputStart_)) return pos_type(off_type(-1));
  Restart();
  text_.clear();
  before_ = 0;
  ended_ = false;
  // With no get area, the next read has to go through underflow.
  setg(nullptr, nullptr, nullptr);
  return position;
}

}  // namespace adif2tabulon
