#include "record/record.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "record/csv_field.h"
#include "record/tag_positions.h"
#include "record/text.h"

namespace adif2tabulon {
namespace {

using detail::FieldSize;
using detail::TagPositions;
using detail::WriteField;
using enum detail::Tag;
using Tag = detail::Tag;

static_assert(kColumnCount == CsvRecord::kFieldCount);

// The field whose value stands in for a column's empty one: ADIF names the logging station by
// OPERATOR when STATION_CALLSIGN is absent, and keeps text that is not ASCII in the _INTL twins,
// which some programs write alone.
constexpr Tag StandIn(std::size_t column) {
  switch (column) {
    case kStationCallsign:
      return kOperator;
    case kComment:
      return kCommentIntl;
    case kMyRig:
      return kMyRigIntl;
    case kMyAntenna:
      return kMyAntennaIntl;
    default:
      return kTagCount;
  }
}

// The mode column's value. ADIF writes several digital modes (FT4, JS8, Q65, FST4) as submodes
// of MFSK; operators know such a contact by its submode, and so does WSJT-X's own log.
std::string_view ShownMode(std::string_view mode, std::string_view submode) {
  return !submode.empty() && EqualsIgnoringCase(mode, "MFSK") ? submode : mode;
}

// The values of a record's fields, read in column order, so that a record with two bad lengths
// reports the earlier one; the first is the date, or the end date when the record has no date.
// A stand-in is read only when its column's own field gives nothing.
std::array<std::string_view, kColumnCount> ValuesOf(const TagPositions& tags) {
  std::array<std::string_view, kColumnCount> values;
  values[kQsoDate] = tags.Value(kQsoDate);
  if (values[kQsoDate].empty()) values[kQsoDate] = tags.Value(kQsoDateOff);
  for (std::size_t tag = kTimeOn; tag < kColumnCount; ++tag) {
    values[tag] = tags.Value(static_cast<Tag>(tag));
    if (values[tag].empty() && StandIn(tag) != kTagCount) values[tag] = tags.Value(StandIn(tag));
  }
  return values;
}

// `text` cut into pieces of the given widths (the last ones empty when it runs out, anything past
// them dropped) and joined by `separator`; empty text stays empty. The widths are fixed for each
// form, so that the usual full-width text is copied in a few steps.
template <typename Form, std::size_t kFirst, std::size_t kSecond, std::size_t kThird>
Form Regroup(std::string_view text, char separator) {
  Form form;
  if (text.empty()) return form;
  const std::string_view separatorText(&separator, 1);
  const auto regroup = [&](auto piece) {
    form.Add(piece(0, kFirst));
    form.Add(separatorText);
    form.Add(piece(kFirst, kSecond));
    form.Add(separatorText);
    form.Add(piece(kFirst + kSecond, kThird));
  };
  if (text.size() >= kFirst + kSecond + kThird) {  // as nearly every log writes it
    regroup([&](std::size_t offset, std::size_t width) { return text.substr(offset, width); });
  } else {
    regroup([&](std::size_t offset, std::size_t width) { return Slice(text, offset, width); });
  }
  return form;
}

}  // namespace

CsvRecord::Regrouped CsvRecord::DateForm(std::string_view date) {
  return Regroup<Regrouped, 4, 2, 2>(date, '-');
}

CsvRecord::Regrouped CsvRecord::TimeForm(std::string_view time) {
  Regrouped form = Regroup<Regrouped, 2, 2, 2>(time, ':');
  if (time.size() == 4) form.Add("00");
  return form;
}

void CsvRecord::Regrouped::Add(std::string_view piece) {
  std::copy(piece.begin(), piece.end(), form_.data() + size_);
  size_ += piece.size();
}

CsvRecord::CsvRecord(std::string_view line) {
  line = Strip(line);
  const TagPositions tags(line);
  band_ = tags.UnshownValue(kBand);
  submode_ = tags.UnshownValue(kSubmode);
  Take(line, ValuesOf(tags));
}

CsvRecord::CsvRecord(std::string_view text, RecordEnd end) {
  // Spaces and control characters before the record are stripped as it is read; tags after its
  // marker are not part of it, and a tag name cannot reach past the marker's "<".
  std::size_t start = 0;
  while (start < text.size() && IsSpaceOrControl(text[start])) ++start;
  TagPositions tags(text.substr(start), end);
  if (tags.Marker() == std::string_view::npos) {
    endsAt_ = std::string_view::npos;
    return;
  }
  const std::string_view record = Strip(text.substr(start, tags.Marker()));
  tags.ReadFrom(record);
  band_ = tags.UnshownValue(kBand);
  submode_ = tags.UnshownValue(kSubmode);
  Take(record, ValuesOf(tags));
  endsAt_ = start + tags.Marker() + kEndOfRecord.size();
}

void CsvRecord::Take(std::string_view line,
                     const std::array<std::string_view, kFieldCount>& values) {
  regrouped_ = {DateForm(values[kQsoDate]), TimeForm(values[kTimeOn]),
                DateForm(values[kQsoDateOff]), TimeForm(values[kTimeOff])};
  // The end date standing in for the date is the very same text, not an equal copy.
  const bool ownDate = values[kQsoDate].data() != values[kQsoDateOff].data();
  written_ = {ownDate ? values[kQsoDate] : std::string_view(), values[kTimeOn], values[kQsoDateOff],
              values[kTimeOff]};
  std::copy(values.begin() + kCall, values.end(), values_.begin() + kCall);
  values_[kMode] = ShownMode(values_[kMode], submode_);
  // Every value is taken from the line, so a line without a comma or a quote, as nearly every line
  // is, needs no value looked at for them.
  const bool mayNeedQuotes = FindNear(line, ',') != std::string_view::npos ||
                             FindNear(line, '"') != std::string_view::npos;
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    sizes_[field] = mayNeedQuotes ? FieldSize(Field(field)) : Field(field).size() + 1;
    size_ += sizes_[field];
    if (field == kComment) wsjtxSize_ = size_;
  }
}

bool CsvRecord::IsEmpty() const { return size_ == kFieldCount; }

std::string_view CsvRecord::StationCallsign() const { return values_[kStationCallsign]; }

void CsvRecord::WriteTo(char* at) const {
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    at = WriteField(at, Field(field), sizes_[field]);
  }
}

std::string ConvertRecord(std::string_view line, std::string& stationCallsign) {
  const CsvRecord record(line);
  std::string text(record.Size(), '\0');
  record.WriteTo(text.data());
  if (!record.StationCallsign().empty()) stationCallsign = record.StationCallsign();
  return text;
}

}  // namespace adif2tabulon
