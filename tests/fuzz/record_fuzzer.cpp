// One record's text through ConvertRecord, and so through the tag lookup and the text rules; and
// the fast paths of making a record held to the plain ones they stand in for.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz/properties.h"
#include "record/errors.h"
#include "record/record.h"
#include "record/tag_value.h"
#include "record/text.h"

using namespace adif2tabulon;
using namespace adif2tabulon::fuzz;

namespace {

// The CSV record of `line` built the plain way, to hold the fast one to: each value looked up on
// its own with FindTagValue, in the order the record reads them, dates and times cut byte by
// byte, values quoted as CSV quotes them. Throws ConversionError as the record does.
std::string PlainRecord(std::string_view line) {
  // A record reads its line stripped: a space at its end is no part of the last value.
  line = Strip(line);
  constexpr std::string_view kTags[] = {"<QSO_DATE:",
                                        "<TIME_ON:",
                                        "<QSO_DATE_OFF:",
                                        "<TIME_OFF:",
                                        "<CALL:",
                                        "<GRIDSQUARE:",
                                        "<FREQ:",
                                        "<MODE:",
                                        "<RST_SENT:",
                                        "<RST_RCVD:",
                                        "<TX_PWR:",
                                        "<COMMENT:",
                                        "<STATION_CALLSIGN:",
                                        "<MY_GRIDSQUARE:",
                                        "<MY_RIG:",
                                        "<MY_ANTENNA:"};
  // The tags that stand in, in the same columns, for an absent or empty one.
  const auto standIn = [](std::size_t column) -> std::string_view {
    switch (column) {
      case 0:
        return "<QSO_DATE_OFF:";
      case 11:
        return "<COMMENT_INTL:";
      case 12:
        return "<OPERATOR:";
      case 14:
        return "<MY_RIG_INTL:";
      case 15:
        return "<MY_ANTENNA_INTL:";
      default:
        return {};
    }
  };
  std::vector<std::string> values;
  for (std::string_view tag : kTags) {
    std::string_view value = FindTagValue(line, tag);
    const std::string_view other = standIn(values.size());
    if (value.empty() && !other.empty()) value = FindTagValue(line, other);
    values.emplace_back(value);
  }
  // An MFSK contact shows its submode, unless that is empty or of a bad length.
  if (EqualsIgnoringCase(values[7], "MFSK")) {
    std::string_view submode;
    try {
      submode = FindTagValue(line, "<SUBMODE:");
    } catch (const ConversionError&) {
    }
    if (!submode.empty()) values[7] = submode;
  }
  const auto regroup = [](std::string_view value, std::initializer_list<std::size_t> widths,
                          char separator) {
    std::string form;
    if (value.empty()) return form;
    std::size_t at = 0;
    for (const std::size_t width : widths) {
      if (at != 0) form += separator;
      if (at < value.size()) form += value.substr(at, width);
      at += width;
    }
    return form;
  };
  for (std::size_t date : {0, 2}) values[date] = regroup(values[date], {4, 2, 2}, '-');
  for (std::size_t time : {1, 3}) {
    const bool hoursAndMinutes = values[time].size() == 4;
    values[time] = regroup(values[time], {2, 2, 2}, ':');
    if (hoursAndMinutes) values[time] += "00";
  }
  std::string record;
  for (const std::string& value : values) {
    if (value.find_first_of(",\"") == std::string::npos) {
      record += value;
    } else {
      record += '"';
      for (char byte : value) record += byte == '"' ? std::string("\"\"") : std::string(1, byte);
      record += '"';
    }
    record += ',';
  }
  return record;
}

// What making a CSV record of `text` gave: the record, or the conversion error's text.
template <typename Make>
std::string Outcome(Make make) {
  try {
    return make();
  } catch (const ConversionError& error) {
    return std::string("error: ") + error.what();
  }
}

std::string TextOf(const CsvRecord& record) {
  std::string text(record.Size(), '\0');
  record.WriteTo(text.data());
  return text;
}

// The record made in one scan that stops at the first marker `end` names is the one made from
// the text up to that marker, and it ends just past the marker.
void RequireOneScanEqualsTextUpToMarker(std::string_view text, RecordEnd end) {
  std::size_t marker = FindIgnoringCase(text, kEndOfRecord);
  if (end == RecordEnd::kEndOfRecordOrHeader) {
    marker = std::min(marker, FindIgnoringCase(text, kEndOfHeader));
  }
  std::size_t endsAt = std::string_view::npos;
  const std::string oneScan = Outcome([&] {
    const CsvRecord record(text, end);
    endsAt = record.EndsAt();
    return record.Ended() ? TextOf(record) : std::string();
  });
  if (marker == std::string_view::npos) {
    Require(oneScan.empty() && endsAt == std::string_view::npos,
            "a text without the marker gives no record");
    return;
  }
  const std::string upToMarker = Outcome([&] { return TextOf(CsvRecord(text.substr(0, marker))); });
  Require(oneScan == upToMarker, "the one-scan record is the record of the text up to its marker");
  Require(StartsWith(oneScan, "error: ") || endsAt == marker + kEndOfRecord.size(),
          "the one-scan record ends just past its marker");
}

// Where the '>' stands of a tag as loggers write it ("<NAME>", "<NAME:LENGTH>" or
// "<NAME:LENGTH:TYPE>": a letter, then letters, digits, '_' or '-'; digits; letters) whose '<'
// stands at `open`; npos when none does.
std::size_t CloseOfTagAt(std::string_view text, std::size_t open) {
  const auto letter = [](char byte) { return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z'; };
  const auto digit = [](char byte) { return byte >= '0' && byte <= '9'; };
  std::size_t at = open + 1;
  const auto run = [&](auto belongs) {
    const std::size_t from = at;
    while (at < text.size() && belongs(text[at])) ++at;
    return at > from;
  };
  const auto next = [&](char byte) { return at < text.size() && text[at] == byte; };
  if (at >= text.size() || !letter(text[at])) return std::string_view::npos;
  run([&](char byte) { return letter(byte) || digit(byte) || byte == '_' || byte == '-'; });
  if (next(':')) {
    ++at;
    if (!run(digit)) return std::string_view::npos;
    if (next(':')) {
      ++at;
      if (!run(letter)) return std::string_view::npos;
    }
  }
  return next('>') ? at : std::string_view::npos;
}

// A length that runs into the next tag stops before it: no value holds the '<' of a tag that
// closes beyond the value, whichever way its length was counted.
void RequireNoValueRunsIntoATag(std::string_view text) {
  for (std::string_view tag : {"<CALL:", "<MODE:", "<COMMENT:", "<OPERATOR:", "<QSO_DATE:",
                               "<STATION_CALLSIGN:", "<MY_GRIDSQUARE:", "<NAME:"}) {
    std::string_view value;
    try {
      value = FindTagValue(text, tag);
    } catch (const ConversionError&) {
      continue;
    }
    if (value.empty()) continue;
    const std::size_t start = static_cast<std::size_t>(value.data() - text.data());
    const std::size_t end = start + value.size();
    for (std::size_t open = text.find('<', start); open < end; open = text.find('<', open + 1)) {
      const std::size_t close = CloseOfTagAt(text, open);
      Require(close == std::string_view::npos || close < end,
              "a value does not run into a tag that closes beyond it");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Require(Outcome([&] { return TextOf(CsvRecord(text)); }) ==
              Outcome([&] { return PlainRecord(text); }),
          "each value is the one FindTagValue finds for its tag, or both fail alike");
  RequireNoValueRunsIntoATag(text);
  RequireOneScanEqualsTextUpToMarker(text, RecordEnd::kEndOfRecord);
  RequireOneScanEqualsTextUpToMarker(text, RecordEnd::kEndOfRecordOrHeader);

  std::string callsign = "Q0OLD";
  std::string record;
  try {
    record = ConvertRecord(text, callsign);
  } catch (const ConversionError& error) {
    const std::string_view message = error.what();
    Require(StartsWith(message, "'") && message.ends_with("' is not a valid integer value"),
            "a conversion error says which length is not an integer");
    Require(callsign == "Q0OLD", "a failed record leaves the callsign alone");
    return 0;
  }
  const auto fields = CommaTerminatedFields(record);
  Require(fields.has_value(), "the record is well-formed CSV");
  Require(fields->size() == 16, "the record has 16 fields");
  Require((record.front() == ',') == fields->front().empty(),
          "the record starts with a comma exactly when it has no date");
  Require(callsign == "Q0OLD" || callsign == (*fields)[12],
          "the callsign is the record's station callsign or stays");
  return 0;
}
