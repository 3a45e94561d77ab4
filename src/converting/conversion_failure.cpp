/*
 * Turns a caught exception into an error that also knows its log and stage, settling message and
 * cause at construction for AboutLog to use.
 */
#include "converting/conversion_failure.h"

#include <utility>

#include "files/io_error.h"
#include "reading/record_error.h"

namespace adif2tabulon {

// cause_ is copied from text_, so text_ must stay declared before it.
ConversionFailure::ConversionFailure(Stage stage, std::string log, const std::exception& error,
                                     bool csvLogWritten)
    : Error(error.what()),
      stage_(stage),
      log_(std::move(log)),
      text_(ErrorText(error)),
      cause_(text_),
      csvLogWritten_(csvLogWritten),
      saysWhere_(dynamic_cast<const RecordError*>(&error) != nullptr) {
  if (const auto* ioError = dynamic_cast<const IoError*>(&error)) {
    // The file layer knows best which file it could not write.
    if (stage_ == Stage::kSaving && !ioError->Path().empty()) log_ = ioError->Path();
    cause_ = ioError->Cause();
  }
}

std::string ConversionFailure::AboutLog() const {
  // The search includes the quotes, so a bare mention of the path still gets the prefix.
  if (saysWhere_ || log_.empty() || text_.find('"' + log_ + '"') != std::string::npos) {
    return text_;
  }
  return log_ + ": " + text_;
}

}  // namespace adif2tabulon
