#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/record_box.h"
#include "reading/record_error.h"
#include "state/run_state.h"

namespace adif2tabulon {

// How much of a log is converted as one piece: small enough that a few in flight cost little
// memory, large enough that starting one costs nothing next to converting it.
inline constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// How a log is read, which changes only how fast: in pieces of about `pieceSize` bytes, converted
// on every core, or all on the reading thread (for a short log in many small pieces, handing them
// to other threads costs more than converting them).
struct ReadingPace {
  std::size_t pieceSize = kPieceSize;
  bool onEveryCore = true;
};

// The last contact a log gave: its call, and its time on as the CSV log shows it ("12:34:00").
struct LastContact {
  std::string call;
  std::string timeOn;

  bool operator==(const LastContact&) const = default;
};

// What one file gave: the contacts kept, and the records left out for having no date (a
// record of contact fields without a date; headers and remarks are not counted).
struct LoadSummary {
  std::size_t keptRecords = 0;
  std::size_t undatedRecords = 0;
  // Contacts left out because the run held an equal record already (from an earlier file, or
  // earlier in this one).
  std::size_t repeatedRecords = 0;
  // Dates and times of the contacts kept that name no real day or time of day, each as
  // "Line N of NAME: QSO_DATE 20240231 is not a date": the first kWarningsShown of them, and how
  // many there were in all. The contacts are kept as they are.
  static constexpr std::size_t kWarningsShown = 10;
  std::vector<std::string> warnings;
  std::size_t warningCount = 0;
  // The first of them in brief, as "Line 12, QSO_DATE 20240231"; empty when there is none.
  std::string firstDoubt;
  // The last record with a date the log holds, kept or held already; none when it holds none.
  std::optional<LastContact> lastContact;
};

// Reads the ADIF log `fileName` into `state`: clears the record box, converts every record, and
// appends those with a date to the record box and, unless the run holds an equal record already,
// to `state.ConvertedLines`. The station callsign moves to that of the last record that has one.
// A file holding an end-of-record marker "<EOR>" (any case) is read record by record: each "<EOR>"
// ends a record and each "<EOH>" a header, wherever it stands (as in two logs joined into one),
// the header read as a record is, and line ends inside a record read as spaces. A file without an
// "<EOR>" is read one record per line.
// All or nothing: when reading fails, `state` is left as it was (the record box still shows what
// was converted before the failure). Throws IoError when the file cannot be opened or read, and
// RecordError for a length that is not an integer.
LoadSummary LoadAdifFile(const std::string& fileName, RunState& state, RecordBox& recordBox);

// A log is read as ADI, as UTF-16 ADI or as ADX (XML) by its first bytes, whatever its name
// (see log_text.h); an ADX log that is not well-formed XML fails with a RecordError.

// The same for a log already open as `input`, which must be able to seek back to where it stands.
// `fileName` names the log in error messages. The record box is not cleared.
// The log is read once, in pieces converted at `pace` and joined in order, so the records,
// the callsign and the first error are those of one pass from start to end. A log without an
// end-of-record marker is read a second time when it is too long to hold while looking for one.
// For the part of a log that follows its first `linesBefore` lines, errors and warnings count
// lines from the log's start.
LoadSummary LoadAdifStream(std::istream& input, std::string_view fileName, RunState& state,
                           RecordBox& recordBox, ReadingPace pace = {},
                           std::size_t linesBefore = 0);

}  // namespace adif2tabulon
