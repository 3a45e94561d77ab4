#pragma once

// What reading a whole log and writing both logs must hold to, on the disk or in memory.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/log_model.h"
#include "fuzz/properties.h"
#include "reading/adif_reader.h"
#include "reading/log_text.h"
#include "record/errors.h"
#include "record/text.h"
#include "state/run_state.h"
#include "support/conversion_recorder.h"
#include "support/read_into_run.h"

namespace adif2tabulon::fuzz {

using Recorder = adif2tabulon::testing::ConversionRecorder;
using adif2tabulon::testing::AsLines;

inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    Require(end != std::string::npos, "every written line ends in CR LF");
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline void CheckKeptRecords(const std::vector<std::string>& kept) {
  for (const std::string& record : kept) {
    Require(!record.empty() && record.front() != ',', "a kept record has a date");
    Require(record.find_first_of("\r\n") == std::string::npos, "a kept record is one line");
    const auto fields = CommaTerminatedFields(record);
    Require(fields && fields->size() == 16, "a kept record is 16 well-formed CSV fields");
  }
}

// The bytes of both logs, checked against the records they were written from.
inline void CheckWrittenLogs(const RunState& state, const std::string& csv,
                             const std::string& wsjtx) {
  Require(CrLfLines(csv) == AsLines(state), "the CSV log holds the records");
  const auto lines = CrLfLines(wsjtx);
  Require(lines.size() == state.RecordCount(), "the WSJT-X log has a line per record");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Require(lines[i] == FirstFieldsText(state.RecordAt(i), 12),
            "a WSJT-X line is its record's first 12 fields");
  }
}

// A run that has already kept one record, so that a failed conversion has something to spoil.
// Read once by each fuzz target, which starts every input from a copy.
inline RunState EarlierRun(const std::string& folder) {
  RunState state = adif2tabulon::testing::HeldRun(folder);
  adif2tabulon::testing::ReadIntoRun("<QSO_DATE:8>20240101 <CALL:5>Q0OLD <STATION_CALLSIGN:5>Q0OLD",
                                     state);
  return state;
}

// What reading a log leaves behind: the records kept and shown, the callsign and the error.
struct Outcome {
  std::vector<std::string> records;
  std::vector<std::string> shown;
  std::string callsign;
  std::string error;

  bool operator==(const Outcome&) const = default;
};

inline Outcome OutcomeOf(const RunState& state, const Recorder& recorder, std::string error) {
  return {AsLines(state), recorder.records, state.StationCallsign, std::move(error)};
}

// Reads `bytes` as the log "log.adi" into `state` at `pace`.
inline Outcome Load(const std::string& bytes, RunState& state, Recorder& recorder,
                    ReadingPace pace) {
  std::istringstream input(bytes);
  std::string error;
  try {
    LoadAdifStream(input, "log.adi", state, recorder, pace);
  } catch (const Error& failure) {
    error = failure.DisplayText();
  }
  return OutcomeOf(state, recorder, std::move(error));
}

// A long log is read in pieces converted apart; where the pieces end must change nothing. The
// bytes are read again from `start` in up to about 48 pieces (beyond the 32 a log without
// end-of-record markers is held in while looking for one), ending wherever their size puts them,
// for comparing with the outcome of reading them in one. The pieces are converted on every core
// or, where a run should try more logs, all on this thread.
inline Outcome LoadInPieces(const RunState& start, const std::string& bytes, bool onEveryCore) {
  RunState state = start;
  Recorder recorder;
  return Load(bytes, state, recorder, {1 + bytes.size() / (1 + bytes.size() % 48), onEveryCore});
}

// Checks the records a read that did not fail added after those of the run before it: each well
// formed, each contact kept once.
inline void CheckAddedRecords(const RunState& before, const Outcome& outcome,
                              const std::string& bytes) {
  const std::vector<std::string> earlier = AsLines(before);
  const std::vector<std::string> kept(std::next(outcome.records.begin(), earlier.size()),
                                      outcome.records.end());
  CheckKeptRecords(kept);
  model::RequireContactsKeptOnce(bytes, earlier, outcome.shown, kept, before.StationCallsign,
                                 outcome.callsign);
}

// Checks what reading gave; true when there are records to write.
inline bool CheckReading(const RunState& before, const RunState& state, const Outcome& outcome,
                         const std::string& bytes, bool onEveryCore) {
  Require(LoadInPieces(before, bytes, onEveryCore) == outcome,
          "reading in pieces gives what one piece gives");
  if (!outcome.error.empty()) {
    Require(IsOwnMessage(outcome.error, "log.adi"), "a reading error is the program's own");
    Require(AsLines(state) == AsLines(before) && state.StationCallsign == before.StationCallsign &&
                state.ConvertedLinesIndex.size() == before.ConvertedLinesIndex.size(),
            "a failed conversion leaves the run state as it was");
    return false;
  }
  CheckAddedRecords(before, outcome, bytes);
  return true;
}

// `utf8` in UTF-16 as Windows programs save text, in either byte order, after the byte-order
// mark when `marked`; nullopt when the bytes are not UTF-8.
inline std::optional<std::string> Utf16Form(std::string_view utf8, bool bigEndian, bool marked) {
  std::string bytes;
  const auto addUnit = [&](std::uint32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  if (marked) addUnit(0xFEFF);
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = Utf8CharacterLength(utf8, at);
    if (length == 0) return std::nullopt;
    const auto byte = [&](std::size_t i) { return std::uint32_t{std::uint8_t(utf8[at + i])}; };
    std::uint32_t character = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) character = (character << 6) | (byte(i) & 0x3F);
    if (character >= 0x10000) {
      addUnit(0xD800 + ((character - 0x10000) >> 10));
      addUnit(0xDC00 + ((character - 0x10000) & 0x3FF));
    } else {
      addUnit(character);
    }
    at += length;
  }
  return bytes;
}

// Whether a log without a byte-order mark shows it is UTF-16 by its first characters: at least
// two, and the first six, as far as it has them, ASCII other than NUL.
inline bool OpensWithAsciiText(std::string_view text) {
  const std::string_view first = text.substr(0, 6);
  return first.size() >= 2 &&
         std::all_of(first.begin(), first.end(), [](char byte) { return byte > 0; });
}

// The characters Expat reads as letters in UTF-16 but not in UTF-8, as UTF-8.
inline constexpr const char* kExpatsLatin1Letters[] = {"\xC2\xAA", "\xC2\xB5", "\xC2\xBA"};

// A UTF-8 log saved as UTF-16 (the byte order and the mark picked from its size, so that a run
// tries all four) reads as the log itself does: the same records, callsign and error.
inline void RequireUtf16FormReadsAlike(const RunState& before, const std::string& bytes,
                                       const Outcome& outcome) {
  const bool bigEndian = bytes.size() % 2 == 1;
  const bool marked = bytes.size() / 2 % 2 == 1;
  const std::optional<std::string> utf16 = Utf16Form(bytes, bigEndian, marked);
  // A NUL among the first bytes may make the log UTF-16 itself, without a mark.
  if (!utf16 || bytes.substr(0, 12).find('\0') != std::string::npos) return;
  std::istringstream original(bytes);
  const LogForm form = FormOf(original);
  // An ADX log's declaration may name its encoding, which its UTF-16 form would contradict, and
  // a UTF-8 mark would stand before its "<?xml" as a character of its own.
  if (form == LogForm::kAdx &&
      (bytes.find("encoding") != std::string::npos || bytes.starts_with("\xEF\xBB\xBF"))) {
    return;
  }
  // Expat takes U+00AA, U+00B5 and U+00BA for letters of a name in UTF-16, which it reads below
  // U+0100 as Latin-1, but not in UTF-8: an element named with one is well formed in one form and
  // not in the other.
  if (form == LogForm::kAdx &&
      std::any_of(std::begin(kExpatsLatin1Letters), std::end(kExpatsLatin1Letters),
                  [&](const char* letter) { return bytes.find(letter) != std::string::npos; })) {
    return;
  }
  if (!marked && !OpensWithAsciiText(bytes)) return;  // then the bytes are ADI as they stand
  std::istringstream input(*utf16);
  const LogForm utf16Form =
      bigEndian ? LogForm::kAdiUtf16BigEndian : LogForm::kAdiUtf16LittleEndian;
  Require(FormOf(input) == (form == LogForm::kAdx ? form : utf16Form),
          "a UTF-16 log is told as UTF-16 in its byte order, with its mark or without");
  RunState state = before;
  Recorder recorder;
  Require(Load(*utf16, state, recorder, ReadingPace{}) == outcome,
          "a log and its UTF-16 form read alike");
}

}  // namespace adif2tabulon::fuzz
