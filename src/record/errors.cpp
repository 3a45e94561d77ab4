#include "record/errors.h"

namespace adif2tabulon {
namespace {

constexpr std::size_t kLongestQuotedText = 40;

std::string NotAnIntegerMessage(std::string_view text) {
  std::string message = "'";
  // A runaway length text (a missing ">" swallows the rest of the record) must not flood the box.
  for (char byte : text.substr(0, kLongestQuotedText)) {
    // A NUL would cut the message short and a line end would break its shape.
    message += static_cast<unsigned char>(byte) < ' ' ? '?' : byte;
  }
  if (text.size() > kLongestQuotedText) message += "...";
  message += "' is not a valid integer value";
  return message;
}

}  // namespace

std::string Error::DisplayText() const { return WithFullStop(what()); }

ConversionError::ConversionError(std::string_view failedText)
    : Error(NotAnIntegerMessage(failedText)) {}

std::string ErrorText(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Error*>(&error)) return own->DisplayText();
  return WithFullStop(error.what());
}

std::string ErrorTextOfCurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    return ErrorText(error);
  } catch (...) {
    return "Unknown error.";
  }
}

std::string WithFullStop(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

}  // namespace adif2tabulon
