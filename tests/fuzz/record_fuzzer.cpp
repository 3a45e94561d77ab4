// One record's text through ConvertRecord, and so through the tag lookup and the text rules.

#include <cstdint>
#include <string>

#include "conversion/errors.h"
#include "conversion/record.h"
#include "fuzz/properties.h"

using namespace adif2tabulon;
using namespace adif2tabulon::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string callsign = "Q0OLD";
  std::string record;
  try {
    record = ConvertRecord(text, callsign);
  } catch (const ConversionError& error) {
    const std::string_view message = error.what();
    Require(StartsWith(message, "'") && message.ends_with("' is not a valid integer value"),
            "a conversion error says which length is not an integer");
    Require(callsign == "Q0OLD", "a failed record leaves the callsign alone");
    return 0;
  }
  const auto fields = CommaTerminatedFields(record);
  Require(fields.has_value(), "the record is well-formed CSV");
  Require(fields->size() == 16, "the record has 16 fields");
  Require((record.front() == ',') == fields->front().empty(),
          "the record starts with a comma exactly when it has no date");
  Require(callsign == "Q0OLD" || callsign == (*fields)[12],
          "the callsign is the record's station callsign or stays");
  return 0;
}
