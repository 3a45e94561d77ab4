#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace adif2tabulon {

// The markers that end a record and a header; found in any case.
inline constexpr std::string_view kEndOfRecord = "<EOR>";
inline constexpr std::string_view kEndOfHeader = "<EOH>";

// Which markers end a record's text when it is read from a line that may go on past it.
enum class RecordEnd { kEndOfRecord, kEndOfRecordOrHeader };

// One record's ADIF text as its CSV record: 16 values, each followed by a comma, in the order
// date, time on, end date, time off, call, grid square, frequency, mode (an MFSK contact's
// submode, when it has one), report sent, report received, power, comment, station callsign, own
// grid square, rig, antenna. Dates become YYYY-MM-DD and times HH:MM:SS without validation; a
// value holding a comma or a double quote is quoted as CSV quotes it. The record starts with ","
// exactly when it has no date.
//
// Its values are read when it is made and point into `line`, which must outlive it; it is sized
// before it is written, so that a run can write it straight where it keeps its records.
class CsvRecord {
 public:
  static constexpr std::size_t kFieldCount = 16;

  // Throws ConversionError when a field the record uses has a length that is not an integer.
  explicit CsvRecord(std::string_view line);
  // The record at the start of `text`, up to the first of the markers `end` names: the search for
  // the marker and for the record's tags look at each '<' once. When `text` holds no such marker,
  // nothing is read (Ended() is false) and the record is empty.
  CsvRecord(std::string_view text, RecordEnd end);

  // Whether the marker was found; always true for a record made from its whole text.
  bool Ended() const { return endsAt_ != std::string_view::npos; }
  // Where in the text it was made from the record and its marker end.
  std::size_t EndsAt() const { return endsAt_; }
  CsvRecord(const CsvRecord&) = delete;
  CsvRecord& operator=(const CsvRecord&) = delete;

  bool HasDate() const { return !Field(0).empty(); }
  // Whether every value is empty, as for a header or a remark.
  bool IsEmpty() const;
  // How many bytes WriteTo writes.
  std::size_t Size() const { return size_; }
  // The size of the record's first 12 fields with their commas: its line in the WSJT-X log.
  std::size_t WsjtxSize() const { return wsjtxSize_; }
  // Empty when the record names no station callsign.
  std::string_view StationCallsign() const;
  // The contact's call, as the log wrote it.
  std::string_view Call() const { return values_[4]; }
  // The band and the submode, which tell two contacts of equal columns apart (a call worked at
  // the same minute on 40 m and on 80 m); empty when absent, or when their length is not an
  // integer. No column shows the band; the submode shows only as an MFSK contact's mode.
  std::string_view Band() const { return band_; }
  std::string_view Submode() const { return submode_; }

  // The date, time on, end date and time off as the log wrote them, by these names; the date is
  // empty when the end date stood in for it.
  static constexpr std::array<std::string_view, 4> kDateTimeNames = {"QSO_DATE", "TIME_ON",
                                                                     "QSO_DATE_OFF", "TIME_OFF"};
  std::string_view WrittenDateTime(std::size_t index) const { return written_[index]; }
  // A time as written in the log, as its column shows it: '1234' as '12:34:00'.
  static std::string TimeColumn(std::string_view written) {
    return std::string(TimeForm(written).Text());
  }

  // Writes the record's Size() bytes at `at`.
  void WriteTo(char* at) const;

 private:
  // A date or time regrouped: at most 8 bytes of the value, two separators and the seconds a
  // four-digit time is given.
  class Regrouped {
   public:
    Regrouped() = default;
    void Add(std::string_view piece);
    std::string_view Text() const { return std::string_view(form_.data(), size_); }

   private:
    std::array<char, 16> form_;
    std::size_t size_ = 0;
  };

  // An ADIF date '20240102' as '2024-01-02'.
  static Regrouped DateForm(std::string_view date);
  // An ADIF time '123456' as '12:34:56'. ADIF also allows HHMM, which many programs write; it
  // gets its seconds as '00' rather than a dangling colon.
  static Regrouped TimeForm(std::string_view time);

  // Takes the values read from `line` in column order (the date and times as the log writes
  // them) and sizes the record. The mode column of an MFSK contact shows its submode, so
  // `submode_` is read first.
  void Take(std::string_view line, const std::array<std::string_view, kFieldCount>& values);

  std::string_view Field(std::size_t index) const {
    return index < regrouped_.size() ? regrouped_[index].Text() : values_[index];
  }

  std::array<Regrouped, 4> regrouped_;                // the dates and times
  std::array<std::string_view, 4> written_;           // the same, as written
  std::array<std::string_view, kFieldCount> values_;  // the other fields, from the line
  std::array<std::size_t, kFieldCount> sizes_;        // each field as written, with its comma
  std::size_t size_ = 0;
  std::size_t wsjtxSize_ = 0;
  std::size_t endsAt_ = 0;
  std::string_view band_;
  std::string_view submode_;
};

// The CSV record of `line`, as a string. `stationCallsign` takes the record's station callsign
// when it has one and is left alone otherwise, so headers and remarks do not rename the output
// files. Throws ConversionError as CsvRecord does.
std::string ConvertRecord(std::string_view line, std::string& stationCallsign);

}  // namespace adif2tabulon
