// An ADX (XML) log through LoadAdifStream, read whole and in pieces.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/log_properties.h"
#include "reading/log_text.h"

using namespace adif2tabulon;
using namespace adif2tabulon::fuzz;

namespace {

// Reads `bytes` into a copy of `before`.
Outcome LoadOver(const RunState& before, const std::string& bytes, ReadingPace pace) {
  RunState state = before;
  Recorder recorder;
  return Load(bytes, state, recorder, pace);
}

// The line number the last line of an error message names ("Line N of NAME").
std::size_t LineOf(const std::string& error) {
  const std::size_t at = error.rfind("\nLine ");
  Require(at != std::string::npos, "a reading error names its line");
  return std::stoul(error.substr(at + 6));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    // Every input is read as ADX: one that would not be gets a declaration in front.
    std::istringstream input(bytes);
    if (FormOf(input) != LogForm::kAdx) bytes.insert(0, "<?xml version=\"1.0\"?>");
  }
  static const RunState before = EarlierRun("/nowhere");
  const Outcome whole = LoadOver(before, bytes, ReadingPace{});
  RequireUtf16FormReadsAlike(before, bytes, whole);
  // On this thread: handing small pieces to other threads would cost more than reading them.
  Outcome inPieces = LoadOver(before, bytes, {1 + bytes.size() / (1 + bytes.size() % 16), false});
  if (!whole.error.empty()) {
    // An XML error fails a read: the record box has shown the records of the pieces joined
    // before it, and where pieces end decides which those are.
    inPieces.shown = whole.shown;
    // A log may hold both an XML error and a record that cannot be converted before it. Read in
    // one piece, the XML error is met before that piece is converted; in smaller ones the
    // record's piece may be converted first. Either way the log fails, naming one of the two.
    if (!inPieces.error.empty() && inPieces.error != whole.error) {
      Require(LineOf(inPieces.error) <= LineOf(whole.error),
              "a read in pieces names no error later in the log than a read in one");
      inPieces.error = whole.error;
    }
  }
  Require(inPieces == whole, "reading in pieces gives what one piece gives");

  if (!whole.error.empty()) {
    Require(IsOwnMessage(whole.error, "log.adi"), "a reading error names the line and the log");
    Require(whole.records == AsLines(before) && whole.callsign == before.StationCallsign,
            "a failed conversion leaves the run state as it was");
    return 0;
  }
  Require(!whole.records.empty() && whole.records.front() == AsLines(before)[0],
          "earlier records stay first");
  CheckAddedRecords(before, whole, bytes);
  return 0;
}
