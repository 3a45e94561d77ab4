#include "conversion/record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "conversion/byte_words.h"
#include "conversion/errors.h"
#include "conversion/tag_value.h"
#include "conversion/text.h"

namespace adif2tabulon {
namespace {

using detail::BytesEqualTo;
using detail::ReadWord;
using detail::ToUpperAsciiWord;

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
  kColumnCount,
  // Fields that stand in for an empty one above.
  kOperator = kColumnCount,
  kCommentIntl,
  kMyRigIntl,
  kMyAntennaIntl,
  // Fields that tell two contacts apart; the submode also shows as an MFSK contact's mode.
  kBand,
  kSubmode,
  kTagCount
};

static_assert(kColumnCount == CsvRecord::kFieldCount);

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
                                                               "MY_ANTENNA",
                                                               "OPERATOR",
                                                               "COMMENT_INTL",
                                                               "MY_RIG_INTL",
                                                               "MY_ANTENNA_INTL",
                                                               "BAND",
                                                               "SUBMODE"};

constexpr std::size_t kShortestTagName = 4;
constexpr std::size_t kLongestTagName = 16;

// The tags whose names have each length, ended by kTagCount.
constexpr std::size_t kMostTagsOfOneLength = 5;
constexpr auto kTagsOfLength = [] {
  std::array<std::array<std::size_t, kMostTagsOfOneLength + 1>, kLongestTagName + 1> tags{};
  for (auto& ofLength : tags) ofLength.fill(kTagCount);
  for (std::size_t tag = 0; tag < kTagCount; ++tag) {
    auto& ofLength = tags[kTagNames[tag].size()];
    *std::find(ofLength.begin(), ofLength.end(), kTagCount) = tag;
  }
  return tags;
}();

// The first letters of the tag names, in either case.
constexpr auto kFirstLetters = [] {
  std::array<bool, 256> first{};
  for (const std::string_view name : kTagNames) {
    first[static_cast<unsigned char>(name.front())] = true;
    first[static_cast<unsigned char>(name.front() - 'A' + 'a')] = true;
  }
  return first;
}();

// Each tag name as two words of eight bytes (see ReadWord), and which of their bytes it fills.
struct NameWords {
  std::array<std::uint64_t, 2> bytes{};
  std::array<std::uint64_t, 2> filled{};
};
constexpr auto kNameWords = [] {
  std::array<NameWords, kTagCount> words{};
  for (std::size_t tag = 0; tag < kTagCount; ++tag) {
    for (std::size_t i = 0; i < kTagNames[tag].size(); ++i) {
      const std::size_t shift = 8 * (i % 8);
      words[tag].bytes[i / 8] |= std::uint64_t{static_cast<unsigned char>(kTagNames[tag][i])}
                                 << shift;
      words[tag].filled[i / 8] |= std::uint64_t{0xff} << shift;
    }
  }
  return words;
}();

// Where each tag's length text starts (just past its colon) at the tag's first occurrence
// anywhere in the text, values of other fields included, as a search for "<NAME:" would find it.
// One pass over the text instead of one search per tag keeps large logs fast.
class TagPositions {
 public:
  // The positions of the tags in `text`, or, when `end` is given, of the tags before the first
  // marker it names, which Marker() then gives; tags from there on are not looked at.
  explicit TagPositions(std::string_view text, std::optional<RecordEnd> end = std::nullopt)
      : line_(text) {
    positions_.fill(std::string_view::npos);
    for (auto open = FindNear(text, '<'); open != std::string_view::npos;
         open = FindNear(text, '<', open + 1)) {
      if (end && IsMarker(text.substr(open, kEndOfRecord.size()), *end)) {
        marker_ = open;
        return;
      }
      Note(open + 1);
    }
  }

  // Where the marker that ended the scan starts, or npos.
  std::size_t Marker() const { return marker_; }

  // Reads the values from `line`, the text the tags were found in or a start of it that holds
  // them all.
  void ReadFrom(std::string_view line) { line_ = line; }

  std::string_view Value(Tag tag) const {
    if (positions_[tag] == std::string_view::npos) return {};
    return ReadTagValue(line_, positions_[tag]);
  }

  // The value of a field no column shows: one whose length is not an integer is taken as absent
  // rather than failing a record whose columns are all well written.
  std::string_view UnshownValue(Tag tag) const {
    try {
      return Value(tag);
    } catch (const ConversionError&) {
      return {};
    }
  }

 private:
  static bool IsMarker(std::string_view candidate, RecordEnd end) {
    // Nearly every '<' opens a tag, which its second letter turns away in one look.
    if (candidate.size() < kEndOfRecord.size() || ToUpperAscii(candidate[1]) != 'E') return false;
    return EqualsIgnoringCase(candidate, kEndOfRecord) ||
           (end == RecordEnd::kEndOfRecordOrHeader && EqualsIgnoringCase(candidate, kEndOfHeader));
  }

  // Notes the tag whose name starts at `nameStart`, if it is one of ours seen for the first time.
  void Note(std::size_t nameStart) {
    const char* const name = line_.data() + nameStart;
    const std::size_t rest = line_.size() - nameStart;
    // Most '<' open a tag we do not use or stand in a value; the first letter turns many away, the
    // name's length nearly all the others.
    if (rest <= kShortestTagName || !kFirstLetters[static_cast<unsigned char>(name[0])]) return;
    if (rest <= kLongestTagName) return NoteNearEnd(nameStart);
    // Every name fits in two words, which find its colon and compare it in a few steps each.
    const std::array<std::uint64_t, 2> words = {ReadWord(name), ReadWord(name + 8)};
    const std::uint64_t colons = BytesEqualTo(words[0], ':');
    const std::uint64_t laterColons = BytesEqualTo(words[1], ':');
    std::size_t length = kLongestTagName;
    if (colons != 0) {
      length = static_cast<std::size_t>(std::countr_zero(colons)) / 8;
    } else if (laterColons != 0) {
      length = 8 + static_cast<std::size_t>(std::countr_zero(laterColons)) / 8;
    } else if (name[kLongestTagName] != ':') {
      return;
    }
    if (length < kShortestTagName) return;
    const std::array<std::uint64_t, 2> capitals = {ToUpperAsciiWord(words[0]),
                                                   ToUpperAsciiWord(words[1])};
    for (const std::size_t tag : kTagsOfLength[length]) {
      if (tag == kTagCount) return;
      const NameWords& tagName = kNameWords[tag];
      if ((capitals[0] & tagName.filled[0]) != tagName.bytes[0] ||
          (capitals[1] & tagName.filled[1]) != tagName.bytes[1]) {
        continue;
      }
      Keep(static_cast<Tag>(tag), nameStart + length + 1);
      return;
    }
  }

  // Note for a name too near the end of the text to be read as two words.
  void NoteNearEnd(std::size_t nameStart) {
    const std::string_view rest = line_.substr(nameStart);
    const std::size_t length = std::min(rest.find(':'), rest.size());
    if (length == rest.size() || length < kShortestTagName) return;
    for (const std::size_t tag : kTagsOfLength[length]) {
      if (tag == kTagCount) return;
      if (!EqualsIgnoringCase(rest.substr(0, length), kTagNames[tag])) continue;
      Keep(static_cast<Tag>(tag), nameStart + length + 1);
      return;
    }
  }

  void Keep(Tag tag, std::size_t lengthStart) {
    if (positions_[tag] == std::string_view::npos) positions_[tag] = lengthStart;
  }

  std::string_view line_;
  std::array<std::size_t, kTagCount> positions_;
  std::size_t marker_ = std::string_view::npos;
};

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

// Copies `bytes` to `at` and returns where they end. A value is a few bytes long: two moves of
// eight or four bytes that may overlap copy it without a library call, which takes 1.1% of the
// instructions converting a generated log of 20,000 contacts (callgrind, against std::memcpy).
char* CopyShort(char* at, std::string_view bytes) {
  const char* const from = bytes.data();
  const std::size_t size = bytes.size();
  if (size >= 8 && size <= 16) {
    const std::uint64_t head = ReadWord(from);
    const std::uint64_t tail = ReadWord(from + size - 8);
    std::memcpy(at, &head, 8);
    std::memcpy(at + size - 8, &tail, 8);
  } else if (size >= 4 && size < 8) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(at, &head, 4);
    std::memcpy(at + size - 4, &tail, 4);
  } else if (size < 4) {
    for (std::size_t i = 0; i < size; ++i) at[i] = from[i];
  } else {
    std::memcpy(at, from, size);
  }
  return at + size;
}

// Writes one CSV value and its comma at `at`, `size` bytes as FieldSize gave, and returns where
// it ends. A comma or double quote inside a value would otherwise shift every later column, so
// such a value is quoted with its inner quotes doubled.
char* WriteField(char* at, std::string_view value, std::size_t size) {
  if (size == value.size() + 1) {
    at = CopyShort(at, value);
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
