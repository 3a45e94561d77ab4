#pragma once

// One piece of a log converted on its own, without the pieces around it: as lines, one record
// each, or as text between end-of-record markers, where a record may begin in an earlier piece
// and end in a later one. What crosses a piece's edges is handed back for the reader to join.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/errors.h"
#include "logfiles/line_reader.h"
#include "state/record_index.h"
#include "state/record_store.h"

namespace adif2tabulon {

class CsvRecord;

enum class Layout { kRecordPerLine, kMarkedRecords };

// Record text not yet ended by a marker, and the line its first visible character stands on
// (0 while it has none).
struct OpenText {
  std::string text;
  std::size_t line = 0;
};

// What one piece of a log gave. Line numbers count from the piece's first line.
struct PieceRecords {
  // Keeps `record` when it has a date, counts it when it is a contact without one, and takes its
  // station callsign.
  void Add(const CsvRecord& record);
  // Converts one record's text and adds it. Throws ConversionError.
  void Convert(std::string_view text);

  RecordChunk records;
  std::vector<RecordIndex::Hash> hashes;  // of each record, for finding those the run holds
  std::size_t undated = 0;
  std::string callsign;  // of the last record that had one
  // Marked records only: the text before the piece's first marker, which ends the record begun
  // before the piece (absent when the piece holds no marker), and the text after its last one.
  std::optional<OpenText> head;
  OpenText tail;
  // Conversion stops at the first error; the records before it are kept for the record box.
  std::optional<ConversionError> error;
  std::size_t errorLine = 0;
  std::size_t lineCount = 0;
  bool inputEnded = false;  // a Ctrl-Z first in a line
  LogPiece piece;           // the piece converted, for its memory to be used again
};

// A piece and what converting it needs to know of the pieces before it.
struct PieceJob {
  LogPiece piece;
  bool inHeader;        // no marker stood before the piece
  RecordChunk records;  // empty, to convert into: memory an earlier piece used, where there is some
};

PieceRecords ConvertPiece(Layout layout, PieceJob job);

struct Markers {
  bool endOfRecord = false;
  bool any = false;  // an end-of-record or end-of-header marker
  bool inputEnded = false;
};

// The markers in a piece's lines, up to the first end-of-record marker.
Markers FindMarkers(std::string_view text);

}  // namespace adif2tabulon
