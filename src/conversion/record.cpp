#include "conversion/record.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "conversion/tag_value.h"
#include "conversion/text.h"

namespace adif2tabulon {
namespace {

enum Tag : std::size_t {
  kQsoDate,
  kTimeOn,
  kQsoDateOff,
  kTimeOff,
  kCall,
  kGridsquare,
  kFreq,
  kMode,
  kRstSent,
  kRstRcvd,
  kTxPwr,
  kComment,
  kStationCallsign,
  kMyGridsquare,
  kMyRig,
  kMyAntenna,
  kTagCount
};

constexpr std::array<std::string_view, kTagCount> kTagNames = {"QSO_DATE",
                                                               "TIME_ON",
                                                               "QSO_DATE_OFF",
                                                               "TIME_OFF",
                                                               "CALL",
                                                               "GRIDSQUARE",
                                                               "FREQ",
                                                               "MODE",
                                                               "RST_SENT",
                                                               "RST_RCVD",
                                                               "TX_PWR",
                                                               "COMMENT",
                                                               "STATION_CALLSIGN",
                                                               "MY_GRIDSQUARE",
                                                               "MY_RIG",
                                                               "MY_ANTENNA"};

constexpr std::size_t kLongestTagName = 16;

// Where each tag's length text starts (just past its colon) at the tag's first occurrence
// anywhere in the text, values of other fields included, as a search for "<NAME:" would find it.
// One pass over the text instead of one search per tag keeps large logs fast.
class TagPositions {
 public:
  explicit TagPositions(std::string_view line) : line_(line) {
    positions_.fill(std::string_view::npos);
    for (auto open = FindNear(line, '<'); open != std::string_view::npos;
         open = FindNear(line, '<', open + 1)) {
      Note(open + 1);
    }
  }

  std::string_view Value(Tag tag) const {
    if (positions_[tag] == std::string_view::npos) return {};
    return ReadTagValue(line_, positions_[tag]);
  }

 private:
  // Notes the tag whose name starts at `nameStart`, if it is one of ours seen for the first time.
  void Note(std::size_t nameStart) {
    std::array<char, kLongestTagName> name;
    std::size_t length = 0;
    std::size_t at = nameStart;
    for (; at < line_.size() && line_[at] != ':'; ++at) {
      if (length == name.size()) return;
      name[length++] = ToUpperAscii(line_[at]);
    }
    if (at == line_.size()) return;
    const std::string_view upperName(name.data(), length);
    for (std::size_t tag = 0; tag < kTagCount; ++tag) {
      if (kTagNames[tag] == upperName) {
        if (positions_[tag] == std::string_view::npos) positions_[tag] = at + 1;
        return;
      }
    }
  }

  std::string_view line_;
  std::array<std::size_t, kTagCount> positions_;
};

// `text` cut into pieces of the given widths (the last ones empty when it runs out, anything past
// them dropped) and joined by `separator`; empty text stays empty.
std::string Regrouped(std::string_view text, std::array<std::size_t, 3> widths, char separator) {
  if (text.empty()) return {};
  std::string form(Slice(text, 0, widths[0]));
  form += separator;
  form += Slice(text, widths[0], widths[1]);
  form += separator;
  form += Slice(text, widths[0] + widths[1], widths[2]);
  return form;
}

// An ADIF date '20240102' as '2024-01-02'.
std::string DateForm(std::string_view date) { return Regrouped(date, {4, 2, 2}, '-'); }

// An ADIF time '123456' as '12:34:56'. ADIF also allows HHMM, which many programs write; it
// gets its seconds as '00' rather than a dangling colon.
std::string TimeForm(std::string_view time) {
  if (time.size() == 4) return Regrouped(time, {2, 2, 2}, ':') + "00";
  return Regrouped(time, {2, 2, 2}, ':');
}

bool NeedsQuotes(std::string_view value) {
  return std::any_of(value.begin(), value.end(),
                     [](char byte) { return byte == ',' || byte == '"'; });
}

// How many bytes AppendField writes for `value`.
std::size_t FieldSize(std::string_view value) {
  if (!NeedsQuotes(value)) return value.size() + 1;
  return value.size() + std::count(value.begin(), value.end(), '"') + 3;
}

// Appends one CSV value and its comma. A comma or double quote inside a value would otherwise
// shift every later column, so such a value is quoted with its inner quotes doubled.
void AppendField(std::string& record, std::string_view value) {
  if (!NeedsQuotes(value)) {
    record += value;
  } else {
    record += '"';
    for (char byte : value) {
      if (byte == '"') record += '"';
      record += byte;
    }
    record += '"';
  }
  record += ',';
}

}  // namespace

std::string ConvertRecord(std::string_view line, std::string& stationCallsign) {
  line = Strip(line);
  const TagPositions tags(line);

  // The lookups run in column order, so a record with two bad lengths reports the earlier one.
  std::string_view date = tags.Value(kQsoDate);
  if (date.empty()) date = tags.Value(kQsoDateOff);
  const std::string dateForm = DateForm(date);
  const std::string timeOnForm = TimeForm(tags.Value(kTimeOn));
  const std::string dateOffForm = DateForm(tags.Value(kQsoDateOff));
  const std::string timeOffForm = TimeForm(tags.Value(kTimeOff));
  std::array<std::string_view, kTagCount> fields = {dateForm, timeOnForm, dateOffForm, timeOffForm};
  for (std::size_t tag = kCall; tag < kTagCount; ++tag)
    fields[tag] = tags.Value(static_cast<Tag>(tag));

  // A run holds every record until it is written: allocate each one exactly.
  std::size_t size = 0;
  for (std::string_view field : fields) size += FieldSize(field);
  std::string record;
  record.reserve(size);
  for (std::string_view field : fields) AppendField(record, field);
  if (!fields[kStationCallsign].empty()) stationCallsign = fields[kStationCallsign];
  return record;
}

}  // namespace adif2tabulon
