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

constexpr std::size_t kShortestTagName = 4;
constexpr std::size_t kLongestTagName = 16;

// The tags whose names have each length, ended by kTagCount.
constexpr std::size_t kMostTagsOfOneLength = 4;
constexpr auto kTagsOfLength = [] {
  std::array<std::array<std::size_t, kMostTagsOfOneLength + 1>, kLongestTagName + 1> tags{};
  for (auto& ofLength : tags) ofLength.fill(kTagCount);
  for (std::size_t tag = 0; tag < kTagCount; ++tag) {
    auto& ofLength = tags[kTagNames[tag].size()];
    *std::find(ofLength.begin(), ofLength.end(), kTagCount) = tag;
  }
  return tags;
}();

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
    const std::string_view rest = line_.substr(nameStart, kLongestTagName + 1);
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || colon < kShortestTagName) return;
    const std::string_view name = rest.substr(0, colon);
    const char first = ToUpperAscii(name.front());
    // Most '<' open a tag we do not use; the name's length and first letter turn nearly all away.
    for (const std::size_t tag : kTagsOfLength[name.size()]) {
      if (tag == kTagCount) return;
      if (kTagNames[tag].front() != first || !EqualsIgnoringCase(kTagNames[tag], name)) continue;
      if (positions_[tag] == std::string_view::npos) positions_[tag] = nameStart + colon + 1;
      return;
    }
  }

  std::string_view line_;
  std::array<std::size_t, kTagCount> positions_;
};

// A date or time regrouped: at most 8 bytes of the value and two separators, and the seconds a
// four-digit time is given.
class Regrouped {
 public:
  // `text` cut into pieces of the given widths (the last ones empty when it runs out, anything past
  // them dropped) and joined by `separator`; empty text stays empty.
  Regrouped(std::string_view text, std::array<std::size_t, 3> widths, char separator) {
    if (text.empty()) return;
    Add(Slice(text, 0, widths[0]));
    Add(std::string_view(&separator, 1));
    Add(Slice(text, widths[0], widths[1]));
    Add(std::string_view(&separator, 1));
    Add(Slice(text, widths[0] + widths[1], widths[2]));
  }

  void Add(std::string_view piece) {
    std::copy(piece.begin(), piece.end(), form_.begin() + size_);
    size_ += piece.size();
  }

  std::string_view Text() const { return std::string_view(form_.data(), size_); }

 private:
  std::array<char, 16> form_;
  std::size_t size_ = 0;
};

// An ADIF date '20240102' as '2024-01-02'.
Regrouped DateForm(std::string_view date) { return Regrouped(date, {4, 2, 2}, '-'); }

// An ADIF time '123456' as '12:34:56'. ADIF also allows HHMM, which many programs write; it
// gets its seconds as '00' rather than a dangling colon.
Regrouped TimeForm(std::string_view time) {
  Regrouped form(time, {2, 2, 2}, ':');
  if (time.size() == 4) form.Add("00");
  return form;
}

bool NeedsQuotes(std::string_view value) {
  // No early exit: a loop without one is done many bytes at a time.
  bool needs = false;
  for (char byte : value) needs |= (byte == ',') | (byte == '"');
  return needs;
}

// How many bytes WriteField writes for `value`.
std::size_t FieldSize(std::string_view value) {
  if (!NeedsQuotes(value)) return value.size() + 1;
  return value.size() + std::count(value.begin(), value.end(), '"') + 3;
}

// Writes one CSV value and its comma at `at`, `size` bytes as FieldSize gave, and returns where
// it ends. A comma or double quote inside a value would otherwise shift every later column, so
// such a value is quoted with its inner quotes doubled.
char* WriteField(char* at, std::string_view value, std::size_t size) {
  if (size == value.size() + 1) {
    at = std::copy(value.begin(), value.end(), at);
  } else {
    *at++ = '"';
    for (char byte : value) {
      if (byte == '"') *at++ = '"';
      *at++ = byte;
    }
    *at++ = '"';
  }
  *at++ = ',';
  return at;
}

}  // namespace

std::string ConvertRecord(std::string_view line, std::string& stationCallsign) {
  std::string record;
  AppendConvertedRecord(line, stationCallsign, record);
  return record;
}

std::size_t AppendConvertedRecord(std::string_view line, std::string& stationCallsign,
                                  std::string& out) {
  line = Strip(line);
  const TagPositions tags(line);

  // Every lookup comes before the first byte is written, so a bad length leaves `out` alone; they
  // run in column order, so a record with two bad lengths reports the earlier one.
  std::string_view date = tags.Value(kQsoDate);
  if (date.empty()) date = tags.Value(kQsoDateOff);
  const Regrouped dateForm = DateForm(date);
  const Regrouped timeOnForm = TimeForm(tags.Value(kTimeOn));
  const Regrouped dateOffForm = DateForm(tags.Value(kQsoDateOff));
  const Regrouped timeOffForm = TimeForm(tags.Value(kTimeOff));
  std::array<std::string_view, kTagCount> fields = {dateForm.Text(), timeOnForm.Text(),
                                                    dateOffForm.Text(), timeOffForm.Text()};
  for (std::size_t tag = kCall; tag < kTagCount; ++tag)
    fields[tag] = tags.Value(static_cast<Tag>(tag));

  // Sized once and filled in place: appending field by field costs more than the conversion.
  std::array<std::size_t, kTagCount> sizes;
  std::size_t recordSize = 0;
  std::size_t wsjtxSize = 0;
  for (std::size_t tag = 0; tag < kTagCount; ++tag) {
    sizes[tag] = FieldSize(fields[tag]);
    recordSize += sizes[tag];
    if (tag == kComment) wsjtxSize = recordSize;
  }
  const std::size_t start = out.size();
  out.resize(start + recordSize);
  char* at = out.data() + start;
  for (std::size_t tag = 0; tag < kTagCount; ++tag) at = WriteField(at, fields[tag], sizes[tag]);
  if (!fields[kStationCallsign].empty()) stationCallsign = fields[kStationCallsign];
  return wsjtxSize;
}

}  // namespace adif2tabulon
