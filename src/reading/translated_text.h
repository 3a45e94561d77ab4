#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

namespace adif2tabulon {

// A read-only stream buffer whose text is made from another stream as it is read. The text can
// be told its position and sought back to its start, which is all the ADI reader asks.
class TranslatedText : public std::streambuf {
 protected:
  explicit TranslatedText(std::istream& input);

  // Appends the text made from the next part of the input to `text`; false once the input has
  // ended and everything is made. Throws Error for input that cannot be translated.
  virtual bool Translate(std::string& text) = 0;
  // Forgets everything read, to translate from the input's start again.
  virtual void Restart() = 0;

  // Reads up to `size` bytes of the input; 0 at its end.
  std::size_t ReadInput(char* into, std::size_t size);

  int_type underflow() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  std::istream& input_;
  std::istream::pos_type inputStart_;
  std::string text_;        // the get area
  std::size_t before_ = 0;  // text given out before the get area
  bool ended_ = false;
};

}  // namespace adif2tabulon
