#include "reading/piece_conversion.h"

#include <algorithm>
#include <utility>

#include "record/calendar.h"
#include "record/record.h"
#include "record/text.h"

namespace adif2tabulon {
namespace {

bool HasVisibleCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char byte) { return !IsSpaceOrControl(byte); });
}

// Room for the records of a piece in fresh memory; memory an earlier piece used is kept as it is,
// since growing it to the byte would mean fresh memory, and a page fault per page, again.
void ReserveFor(std::string_view pieceText, RecordChunk& records) {
  if (records.Room() == 0) records.Reserve(pieceText.size());
}

PieceRecords RecordsOfLines(const LogPiece& piece, RecordChunk&& records) {
  PieceRecords result;
  result.records = std::move(records);
  ReserveFor(piece.Text(), result.records);
  LineSplitter lines(piece.Text());
  try {
    while (auto line = lines.Next()) {
      if (!line->empty()) result.Convert(*line, lines.LineCount());
    }
  } catch (const ConversionError& error) {
    result.error = error;
    result.errorLine = lines.LineCount();
  }
  result.lineCount = lines.LineCount();
  result.inputEnded = lines.InputEnded();
  return result;
}

// Where the first end-of-record or end-of-header marker in `line` starts, in one pass; npos when
// it holds none. Both are as long as each other.
std::size_t FindMarker(std::string_view line) {
  static_assert(kEndOfRecord.size() == kEndOfHeader.size());
  for (std::size_t open = FindNear(line, '<'); open != std::string_view::npos;
       open = FindNear(line, '<', open + 1)) {
    const std::string_view candidate = line.substr(open, kEndOfRecord.size());
    if (EqualsIgnoringCase(candidate, kEndOfRecord) ||
        EqualsIgnoringCase(candidate, kEndOfHeader)) {
      return open;
    }
  }
  return std::string_view::npos;
}

// Gathers the text between markers, which may run over many lines, and converts each record.
class MarkedPiece {
 public:
  MarkedPiece(std::string_view text, RecordChunk&& records) : lines_(text) {
    result_.records = std::move(records);
    ReserveFor(text, result_.records);
  }

  PieceRecords Records() && {
    try {
      while (auto line = lines_.Next()) {
        ReadLine(*line);
        if (Exact() || recordLine_ != 0) Own() += ' ';  // the line end inside a record
      }
    } catch (const ConversionError& error) {
      result_.error = error;
      result_.errorLine = recordLine_;
    }
    result_.tail = {std::string(Text()), recordLine_};
    result_.lineCount = lines_.LineCount();
    result_.inputEnded = lines_.InputEnded();
    return std::move(result_);
  }

 private:
  void ReadLine(std::string_view line) {
    for (;;) {
      if (TakeRecordOnLine(line)) continue;
      const std::size_t end = FindMarker(line);
      if (end == std::string_view::npos) {
        AddText(line);
        return;
      }
      AddText(line.substr(0, end));
      FinishRecord();
      line.remove_prefix(end + kEndOfRecord.size());
    }
  }

  // Converts a record that starts on the line and ends on it, the usual case, while its end is
  // looked for, and takes it and its marker off the line; false, changing nothing, for any other.
  bool TakeRecordOnLine(std::string_view& line) {
    if (Exact() || recordLine_ != 0 || line.empty()) return false;
    recordLine_ = lines_.LineCount();  // for a record that fails
    const CsvRecord record(line, RecordEnd::kEndOfRecordOrHeader);
    recordLine_ = 0;
    if (!record.Ended()) return false;
    result_.Add(record, lines_.LineCount());
    line.remove_prefix(record.EndsAt());
    return true;
  }

  // The record before the piece's first marker began in an earlier piece, so its text is kept
  // byte for byte; every later one is converted here, where only its visible part matters.
  bool Exact() const { return !result_.head; }

  void AddText(std::string_view text) {
    const bool visible = recordLine_ != 0 || HasVisibleCharacter(text);
    if (recordLine_ == 0 && visible) recordLine_ = lines_.LineCount();
    if (Exact()) {
      Own() += text;
    } else if (recordLine_ != 0 && !owned_ && view_.empty()) {
      // Spaces and control characters before the first visible one are stripped anyway, so a
      // record on one line can be converted where it stands.
      view_ = text;
    } else if (recordLine_ != 0) {
      Own() += text;
    }
  }

  std::string& Own() {
    if (!owned_) {
      text_.assign(view_);
      view_ = {};
      owned_ = true;
    }
    return text_;
  }

  std::string_view Text() const { return owned_ ? std::string_view(text_) : view_; }

  void FinishRecord() {
    if (Exact()) {
      result_.head = OpenText{std::string(Text()), recordLine_};
    } else if (recordLine_ != 0) {
      result_.Convert(Text(), recordLine_);
    }
    text_.clear();
    view_ = {};
    owned_ = false;
    recordLine_ = 0;
  }

  LineSplitter lines_;
  PieceRecords result_;
  std::string text_;
  std::string_view view_;
  bool owned_ = false;
  std::size_t recordLine_ = 0;
};

// Notes each date or time of the piece's last record, `record`, that names no real day or time.
void FindImpossibleDates(const CsvRecord& record, std::size_t line, PieceRecords& piece) {
  for (std::size_t i = 0; i < CsvRecord::kDateTimeNames.size(); ++i) {
    const std::string_view value = record.WrittenDateTime(i);
    const bool isDate = i % 2 == 0;
    if (value.empty() || (isDate ? IsCalendarDate(value) : IsTimeOfDay(value))) continue;
    PieceWarning& warning = piece.warnings.emplace_back(
        PieceWarning{piece.records.size() - 1, line, i, value.size(), {}});
    value.copy(warning.start.data(), warning.start.size());
  }
}

}  // namespace

void PieceRecords::Add(const CsvRecord& record, std::size_t line) {
  if (!record.StationCallsign().empty()) callsign = record.StationCallsign();
  if (record.HasDate()) {
    char* const text = records.AddRecord(record.Size(), record.WsjtxSize());
    record.WriteTo(text);
    // Here, where the text is fresh and on every core, rather than where pieces are joined.
    const std::uint32_t key = KeyIndexOf(record.Band(), record.Submode());
    keyOfRecord.push_back(key);
    hashes.push_back(RecordIndex::HashOf(std::string_view(text, record.Size()), keyHashes_[key]));
    FindImpossibleDates(record, line, *this);
    lastCall_ = record.Call();
    lastTimeOn_ = record.WrittenDateTime(1);
  } else if (!record.IsEmpty()) {
    ++undated;  // a contact without a date; a header or a remark has no values at all
  }
}

void PieceRecords::Convert(std::string_view text, std::size_t line) {
  Add(CsvRecord(text), line);
  TakeLastContact();
}

void PieceRecords::TakeLastContact() {
  if (!lastCall_) return;
  lastContact = LastContact{std::string(*lastCall_), CsvRecord::TimeColumn(lastTimeOn_)};
  lastCall_.reset();
}

std::uint32_t PieceRecords::KeyIndexOf(std::string_view band, std::string_view submode) {
  if (band.empty() && submode.empty()) return 0;
  // The band's size first, so that no band and submode read as another pair.
  const std::size_t bandSize = band.size();
  const std::size_t keySize = sizeof bandSize + band.size() + submode.size();
  // Most contacts share the band and submode of the one before. The band's size is compared
  // too: band "USB" without a submode is not submode "USB" without a band.
  if (lastKeyIndex_ != 0 && writtenKey_.size() == keySize &&
      writtenKey_.compare(0, sizeof bandSize, reinterpret_cast<const char*>(&bandSize),
                          sizeof bandSize) == 0 &&
      writtenKey_.compare(sizeof bandSize, band.size(), band) == 0 &&
      writtenKey_.compare(sizeof bandSize + band.size(), submode.size(), submode) == 0) {
    return lastKeyIndex_;
  }
  writtenKey_.assign(reinterpret_cast<const char*>(&bandSize), sizeof bandSize);
  writtenKey_ += band;
  writtenKey_ += submode;
  const auto [entry, added] =
      keyIndexes_.try_emplace(writtenKey_, static_cast<std::uint32_t>(keys.size()));
  if (added) {
    keys.push_back(RecordIndex::KeyOf(band, submode));
    keyHashes_.push_back(RecordIndex::KeyHashOf(keys.back()));
  }
  lastKeyIndex_ = entry->second;
  return lastKeyIndex_;
}

PieceRecords ConvertPiece(Layout layout, PieceJob job) {
  PieceRecords records = layout == Layout::kRecordPerLine
                             ? RecordsOfLines(job.piece, std::move(job.records))
                             : MarkedPiece(job.piece.Text(), std::move(job.records)).Records();
  records.TakeLastContact();
  records.piece = std::move(job.piece);
  return records;
}

Markers FindMarkers(std::string_view text) {
  Markers found;
  LineSplitter lines(text);
  while (auto line = lines.Next()) {
    if (FindIgnoringCase(*line, kEndOfRecord) != std::string_view::npos) {
      found.endOfRecord = true;
      return found;
    }
  }
  found.inputEnded = lines.InputEnded();
  return found;
}
}  // namespace adif2tabulon
