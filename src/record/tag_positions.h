#pragma once

// Where a record's fields stand. Inline, since it looks at every '<' of every record and a call
// for each costs a few per cent of a log's time.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "record/byte_words.h"
#include "record/errors.h"
#include "record/record.h"
#include "record/tag_value.h"
#include "record/text.h"

namespace adif2tabulon::detail {

// The fields a record is read for, the columns first in their order.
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

inline constexpr std::array<std::string_view, kTagCount> kTagNames = {"QSO_DATE",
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

inline constexpr std::size_t kShortestTagName = 4;
inline constexpr std::size_t kLongestTagName = 16;

// The tags whose names have each length, ended by kTagCount.
inline constexpr std::size_t kMostTagsOfOneLength = 5;
inline constexpr auto kTagsOfLength = [] {
  std::array<std::array<std::size_t, kMostTagsOfOneLength + 1>, kLongestTagName + 1> tags{};
  for (auto& ofLength : tags) ofLength.fill(kTagCount);
  for (std::size_t tag = 0; tag < kTagCount; ++tag) {
    auto& ofLength = tags[kTagNames[tag].size()];
    *std::find(ofLength.begin(), ofLength.end(), kTagCount) = tag;
  }
  return tags;
}();

// The first letters of the tag names, in either case.
inline constexpr auto kFirstLetters = [] {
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
inline constexpr auto kNameWords = [] {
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

}  // namespace adif2tabulon::detail
