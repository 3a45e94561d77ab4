/*
 * Puts the full message into the base at construction, so what() and DisplayText() agree.
 */
#include "reading/record_error.h"

namespace adif2tabulon {

RecordError::RecordError(const Error& error, std::size_t lineNumber, std::string_view fileName)
    : Error(error.DisplayText() + "\nLine " + std::to_string(lineNumber) + " of " +
            std::string(fileName)) {}

}  // namespace adif2tabulon
