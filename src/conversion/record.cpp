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
  void Note(std::size_t nameStart) {
    const std::string_view candidate = line_.substr(nameStart, kLongestTagName + 1);
    const std::size_t colon = FindNear(candidate, ':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = candidate.substr(0, colon);
    for (std::size_t tag = 0; tag < kTagCount; ++tag) {
      if (positions_[tag] == std::string_view::npos && EqualsIgnoringCase(name, kTagNames[tag])) {
        positions_[tag] = nameStart + colon + 1;
        return;
      }
    }
  }

  std::string_view line_;
  std::array<std::size_t, kTagCount> positions_;
};

std::string DateForm(std::string_view date) {
  if (date.empty()) return {};
  std::string form(Slice(date, 0, 4));
  form += '-';
  form += Slice(date, 4, 2);
  form += '-';
  form += Slice(date, 6, 2);
  return form;
}

std::string TimeForm(std::string_view time) {
  if (time.empty()) return {};
  std::string form(Slice(time, 0, 2));
  form += ':';
  form += Slice(time, 2, 2);
  form += ':';
  form += Slice(time, 4, 2);
  return form;
}

// Appends one CSV value and its comma. A comma or double quote inside a value would otherwise
// shift every later column, so such a value is quoted with its inner quotes doubled.
void AppendField(std::string& record, std::string_view value) {
  if (std::none_of(value.begin(), value.end(),
                   [](char byte) { return byte == ',' || byte == '"'; })) {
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
  // Built in a buffer that keeps its capacity, so each record costs one exact allocation: a run
  // holds every record until it is written, and spare capacity would multiply its memory.
  thread_local std::string record;
  record.clear();

  // The lookups run in column order, so a record with two bad lengths reports the earlier one.
  std::string_view date = tags.Value(kQsoDate);
  if (date.empty()) date = tags.Value(kQsoDateOff);
  AppendField(record, DateForm(date));
  AppendField(record, TimeForm(tags.Value(kTimeOn)));
  AppendField(record, DateForm(tags.Value(kQsoDateOff)));
  AppendField(record, TimeForm(tags.Value(kTimeOff)));
  std::string_view callsign;
  for (std::size_t tag = kCall; tag < kTagCount; ++tag) {
    const std::string_view value = tags.Value(static_cast<Tag>(tag));
    if (tag == kStationCallsign) callsign = value;
    AppendField(record, value);
  }
  if (!callsign.empty()) stationCallsign = callsign;
  return std::string(record);
}

}  // namespace adif2tabulon
