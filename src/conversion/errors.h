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

// The text an error box shows for `error`: an Error's own display text, any other exception's
// message with the full stop rule.
std::string DisplayTextOf(const std::exception& error);
// The same for the exception being handled, whatever was thrown; only inside a catch block.
std::string DisplayTextOfCurrentException();

// The error box's rule: a full stop is added when the message's last character sorts after ".",
// so a message that already ends in "." (or any character before it) is left alone.
std::string WithFullStop(std::string message);

}  // namespace adif2tabulon
