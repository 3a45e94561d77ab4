#pragma once

// A log's records and contacts read apart from the reader, by the rules it is held to, so that
// what it keeps can be checked against something it does not share: where each record begins and
// ends, and the band and submode that tell two contacts of equal columns apart. Converting one
// record's text is left to the record conversion, which the record fuzzer holds to its rules.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "fuzz/properties.h"
#include "reading/log_text.h"
#include "record/errors.h"
#include "record/record.h"

namespace adif2tabulon::fuzz::model {

inline std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& byte : upper) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
  return upper;
}

inline bool IsBlank(char byte) { return static_cast<unsigned char>(byte) <= ' '; }

inline std::string_view Stripped(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The lines of ADI text: each ends at LF, CR LF or a lone CR; a Ctrl-Z cuts its line there and,
// first in a line, ends the text.
inline std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size() && text[start] != '\x1a') {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string_view line = text.substr(start, end - start);
    lines.push_back(line.substr(0, line.find('\x1a')));
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return lines;
}

constexpr std::size_t kMarkerLength = 5;  // "<EOR>" and "<EOH>" alike

// Where each "<EOR>" and "<EOH>" starts in a line in upper case, in order, each looked for once.
class Markers {
 public:
  explicit Markers(const std::string& upper)
      : upper_(upper), endOfRecord_(upper.find("<EOR>")), endOfHeader_(upper.find("<EOH>")) {}

  // The next marker's start; npos once there is none.
  std::size_t Next() {
    const std::size_t marker = std::min(endOfRecord_, endOfHeader_);
    if (marker == std::string::npos) return marker;
    const std::size_t after = marker + kMarkerLength;
    if (endOfRecord_ == marker) endOfRecord_ = upper_.find("<EOR>", after);
    if (endOfHeader_ == marker) endOfHeader_ = upper_.find("<EOH>", after);
    return marker;
  }

 private:
  const std::string& upper_;
  std::size_t endOfRecord_;
  std::size_t endOfHeader_;
};

// The text of each record of ADI text. Without an "<EOR>" each line that is not empty is one;
// with one, each "<EOR>" ends a record and each "<EOH>" a header, which is read as a record is,
// the text after the last marker is one more, and a line end inside a record is a space.
inline std::vector<std::string> RecordTexts(std::string_view adi) {
  const std::vector<std::string_view> lines = Lines(adi);
  std::vector<std::string> upperLines;
  for (const std::string_view line : lines) upperLines.push_back(Upper(line));
  const bool marked =
      std::any_of(upperLines.begin(), upperLines.end(),
                  [](const std::string& line) { return line.find("<EOR>") != std::string::npos; });
  std::vector<std::string> records;
  if (!marked) {
    for (const std::string_view line : lines) {
      if (!line.empty()) records.emplace_back(line);
    }
    return records;
  }
  std::string open;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t from = 0;
    Markers markers(upperLines[i]);
    for (std::size_t marker = markers.Next(); marker != std::string::npos;
         marker = markers.Next()) {
      records.push_back(open + std::string(lines[i].substr(from, marker - from)));
      open.clear();
      from = marker + kMarkerLength;
    }
    open += lines[i].substr(from);
    open += ' ';
  }
  records.push_back(open);
  return records;
}

// The value of the first "<NAME:" field in `record` (any case) as the reader compares contacts
// by it: upper case, empty when absent or when its length is not a number. nullopt where these
// few lines cannot tell what the reader's fuller rules give: a length written otherwise than in
// decimal digits, or a value holding a '<' (which may open a tag it runs into) or a byte past
// ASCII (which may be a character counted as one).
inline std::optional<std::string> ContactValue(std::string_view record, std::string_view name) {
  record = Stripped(record);
  const std::size_t tag = Upper(record).find("<" + std::string(name) + ":");
  if (tag == std::string::npos) return std::string();
  const std::size_t lengthStart = tag + name.size() + 2;
  const std::size_t close = record.find('>', lengthStart);
  if (close == std::string_view::npos) return std::string();
  std::string_view length = record.substr(lengthStart, close - lengthStart);
  length = length.substr(0, length.find(':'));
  const bool decimal = !length.empty() && length.size() < 9 &&
                       length.find_first_not_of("0123456789") == std::string_view::npos;
  if (!decimal) {
    // Nothing a number could be written with: certainly not one.
    if (length.find_first_of("0123456789abcdefABCDEF") == std::string_view::npos) {
      return std::string();
    }
    return std::nullopt;
  }
  const std::string_view value = record.substr(close + 1, std::stoul(std::string(length)));
  if (std::any_of(value.begin(), value.end(), [](char byte) {
        return byte == '<' || static_cast<unsigned char>(byte) >= 0x80;
      })) {
    return std::nullopt;
  }
  return Upper(Stripped(value));
}

// A shown record and what tells its contact apart from another of the same text.
struct Contact {
  std::string record;
  std::optional<std::string> band;
  std::optional<std::string> submode;
};

// What reading the ADI text `adi` must give: the contacts with a date, in the order of the log,
// and the station callsign of the last record with one (empty when none has one).
struct Reading {
  std::vector<Contact> dated;
  std::string callsign;
};

inline Reading ReadingOf(std::string_view adi) {
  Reading reading;
  for (const std::string& text : RecordTexts(adi)) {
    std::string record;
    try {
      record = ConvertRecord(text, reading.callsign);
    } catch (const ConversionError&) {
      Require(false, "each record read apart converts, as the reader's all did");
    }
    if (record.front() == ',') continue;
    reading.dated.push_back(
        {std::move(record), ContactValue(text, "BAND"), ContactValue(text, "SUBMODE")});
  }
  return reading;
}

// The ADI text the reader reads of a log in any form (UTF-16 ADI as UTF-8, ADX as ADI).
inline std::string AdiTextOf(const std::string& bytes) {
  std::istringstream input(bytes);
  LogText text(input, "log.adi");
  return {std::istreambuf_iterator<char>(text.Adi()), std::istreambuf_iterator<char>()};
}

// A read of `bytes` that succeeded, over a run that held `earlier` (records without a band or
// submode), showed `shown`, kept `kept` after them, and left `callsign`: the box shows the
// log's dated records in order, the callsign is its last record's, and the run keeps each contact
// once, a contact being its columns with its band and submode, those compared without regard to
// case. Where a repeated record's band or submode is beyond the model, that last is not checked.
inline void RequireContactsKeptOnce(const std::string& bytes,
                                    const std::vector<std::string>& earlier,
                                    const std::vector<std::string>& shown,
                                    const std::vector<std::string>& kept,
                                    const std::string& earlierCallsign,
                                    const std::string& callsign) {
  Reading reading = ReadingOf(AdiTextOf(bytes));
  std::vector<std::string> dated;
  for (const Contact& contact : reading.dated) dated.push_back(contact.record);
  Require(shown == dated, "the box shows the log's records that have a date, in order");
  Require(callsign == (reading.callsign.empty() ? earlierCallsign : reading.callsign),
          "the callsign is that of the log's last record that has one");

  std::multiset<std::string> texts(earlier.begin(), earlier.end());
  texts.insert(dated.begin(), dated.end());
  std::set<std::tuple<std::string, std::string, std::string>> seen;
  for (const std::string& record : earlier) seen.insert({record, "", ""});
  std::vector<std::string> expected;
  for (const Contact& contact : reading.dated) {
    if (!contact.band || !contact.submode) {
      if (texts.count(contact.record) > 1) return;
      expected.push_back(contact.record);
      continue;
    }
    if (seen.insert({contact.record, *contact.band, *contact.submode}).second) {
      expected.push_back(contact.record);
    }
  }
  Require(kept == expected, "the run keeps each contact the box shows, once");
}

}  // namespace adif2tabulon::fuzz::model
