#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace adif2tabulon {

// Turns one record's ADIF text into its CSV record: 16 values, each followed by a comma, in the
// order date, time on, end date, time off, call, grid square, frequency, mode, report sent,
// report received, power, comment, station callsign, own grid square, rig, antenna. Dates become
// YYYY-MM-DD and times HH:MM:SS without validation; a value holding a comma or a double quote is
// quoted as CSV quotes it. The record starts with "," exactly when it has no date.
// `stationCallsign` takes the record's station callsign when it has one and is left alone
// otherwise, so headers and remarks do not rename the output files.
// Throws ConversionError when a field the record uses has a length that is not an integer.
std::string ConvertRecord(std::string_view line, std::string& stationCallsign);

// The same, appending the record to `out`, which is left as it was when this throws. Returns the
// size of the record's first 12 fields with their commas: its line in the WSJT-X log.
std::size_t AppendConvertedRecord(std::string_view line, std::string& stationCallsign,
                                  std::string& out);

}  // namespace adif2tabulon
