#pragma once

// One piece of a log converted on its own, without the pieces around it: as lines, one record
// each, or as text between end-of-record and end-of-header markers, where a record may begin in an
// earlier piece and end in a later one. What crosses a piece's edges is handed back for the reader
// to join.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reading/adif_reader.h"
#include "reading/log_pieces.h"
#include "record/errors.h"
#include "record/record.h"
#include "state/record_index.h"
#include "state/record_store.h"

namespace adif2tabulon {

enum class Layout { kRecordPerLine, kMarkedRecords };

// Record text not yet ended by a marker, and the line its first visible character stands on
// (0 while it has none).
struct OpenText {
  std::string text;
  std::size_t line = 0;
};

// A date or time of a kept record that names no real day or time of day. Its value is held
// here, not in memory of its own, so that a log full of them costs no allocation per record.
struct PieceWarning {
  static constexpr std::size_t kShownBytes = 32;  // a longer value is no date: its start says so

  std::size_t record;  // in the piece's records
  std::size_t line;    // where the record begins
  std::size_t field;   // in CsvRecord::kDateTimeNames
  std::size_t size;    // of the whole value
  std::array<char, kShownBytes> start;

  // "QSO_DATE 20240231": the field and its value, as far as it is shown.
  std::string Value() const {
    std::string text(CsvRecord::kDateTimeNames[field]);
    text += ' ';
    text.append(start.data(), std::min(size, kShownBytes));
    if (size > kShownBytes) text += "...";
    return text;
  }
  std::string Text() const {
    return Value() + (field % 2 == 0 ? " is not a date" : " is not a time of day");
  }
};

// What one piece of a log gave. Line numbers count from the piece's first line.
struct PieceRecords {
  // Keeps `record`, which begins on line `line`, when it has a date, counts it when it is a
  // contact without one, and takes its station callsign.
  void Add(const CsvRecord& record, std::size_t line);
  // Converts one record's text, which begins on line `line`, and adds it. Throws ConversionError.
  void Convert(std::string_view text, std::size_t line);
  // Copies the last contact added out of the text its records were made from, while that text is
  // still there: a view per record costs nothing, a copy per record would.
  void TakeLastContact();

  RecordChunk records;
  std::vector<RecordIndex::Hash> hashes;  // of each record with its key, to find those held
  // The keys (RecordIndex::KeyOf) of the piece's contacts, the first one empty, and which of
  // them each record has: a log's contacts share a few bands and submodes, so each key is made
  // once for the piece, however often its contacts change band.
  std::vector<std::string> keys{std::string()};
  std::vector<std::uint32_t> keyOfRecord;
  std::vector<PieceWarning> warnings;  // in the order of the records they concern
  std::size_t undated = 0;
  std::string callsign;  // of the last record that had one
  // The last record with a date, once TakeLastContact has copied it out of the piece's text.
  std::optional<LastContact> lastContact;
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

 private:
  // The index in `keys` of the key of a record of this band and submode.
  std::uint32_t KeyIndexOf(std::string_view band, std::string_view submode);

  std::vector<RecordIndex::Hash> keyHashes_{0};  // of each of `keys`
  // The index in `keys` of each band and submode as written (WrittenKey), and of the last one.
  std::unordered_map<std::string, std::uint32_t> keyIndexes_;
  std::string writtenKey_;
  std::uint32_t lastKeyIndex_ = 0;
  std::optional<std::string_view> lastCall_;  // of the last record with a date
  std::string_view lastTimeOn_;
};

// A piece and the memory to convert it into.
struct PieceJob {
  LogPiece piece;
  RecordChunk records;  // empty: memory an earlier piece used, where there is some
};

PieceRecords ConvertPiece(Layout layout, PieceJob job);

struct Markers {
  bool endOfRecord = false;
  bool inputEnded = false;
};

// Whether a piece's lines hold an end-of-record marker, and whether its input ended before one.
Markers FindMarkers(std::string_view text);

}  // namespace adif2tabulon
