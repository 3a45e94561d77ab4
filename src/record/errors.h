#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace adif2tabulon {

// Every failure the program reports is one of these; its message is the program's own wording.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // The text the error box shows for this error.
  virtual std::string DisplayText() const;
};

// A length that is not an integer: "'%s' is not a valid integer value", quoting at most 40
// bytes of the text, with control characters shown as "?".
class ConversionError : public Error {
 public:
  explicit ConversionError(std::string_view failedText);
};

// The error box's rule: a full stop is added when the message's last character sorts after ".",
// so a message that already ends in "." (or any character before it) is left alone.
std::string WithFullStop(std::string message);

// The text shown for any exception, in the error box or on standard error: the program's own
// errors as they word themselves, any other as its message under the error box's rule.
std::string ErrorText(const std::exception& error);
// The same for the exception being handled, whatever was thrown; only inside a catch block.
std::string ErrorTextOfCurrentException();

}  // namespace adif2tabulon
