#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "record/errors.h"

namespace adif2tabulon {

// A conversion error, or an ADX log's XML error, together with where it happened: the error's
// own text, then the line "Line N of NAME".
class RecordError : public Error {
 public:
  RecordError(const Error& error, std::size_t lineNumber, std::string_view fileName);
  std::string DisplayText() const override { return what(); }
};

}  // namespace adif2tabulon
