// An ADX (XML) log through LoadAdifStream, read whole and in pieces.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/errors.h"
#include "fuzz/properties.h"
#include "logfiles/adif_reader.h"
#include "logfiles/log_text.h"
#include "support/recording_window.h"

using namespace adif2tabulon;
using namespace adif2tabulon::fuzz;
using Window = adif2tabulon::testing::RecordingWindow;
using adif2tabulon::testing::AsLines;

namespace {

constexpr const char* kOldRecord = "2024-01-01,,,,Q0OLD,,,,,,,,Q0OLD,,,,";

struct Outcome {
  std::vector<std::string> records;
  std::vector<std::string> shown;
  std::string callsign;
  std::string error;

  bool operator==(const Outcome&) const = default;
};

Outcome Load(const std::string& bytes, std::size_t pieceSize) {
  RunState state = RunState::Create("/nowhere");
  state.AddContact(kOldRecord);
  state.StationCallsign = "Q0OLD";
  Window window;
  std::istringstream input(bytes);
  std::string error;
  try {
    LoadAdifStream(input, "log.adx", state, window, pieceSize);
  } catch (const Error& failure) {
    error = failure.DisplayText();
  }
  return {AsLines(state.ConvertedLines), window.records, state.StationCallsign, error};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    // Every input is read as ADX: one that would not be gets a declaration in front.
    std::istringstream input(bytes);
    if (FormOf(input) != LogForm::kAdx) bytes.insert(0, "<?xml version=\"1.0\"?>");
  }
  const Outcome whole = Load(bytes, std::size_t{1} << 20);
  const std::size_t pieceSize = 1 + bytes.size() / (1 + bytes.size() % 16);
  Outcome inPieces = Load(bytes, pieceSize);
  if (!whole.error.empty()) {
    // An XML error fails a read: the record box has shown the records of the pieces joined
    // before it, and where pieces end decides which those are.
    inPieces.shown = whole.shown;
  }
  Require(inPieces == whole, "reading in pieces gives what one piece gives");

  if (!whole.error.empty()) {
    Require(IsOwnMessage(whole.error, "log.adx"), "a reading error names the line and the log");
    Require(whole.records == std::vector<std::string>{kOldRecord} && whole.callsign == "Q0OLD",
            "a failed conversion leaves the run state as it was");
    return 0;
  }
  Require(!whole.records.empty() && whole.records.front() == kOldRecord,
          "earlier records stay first");
  for (std::size_t i = 1; i < whole.records.size(); ++i) {
    const std::string& record = whole.records[i];
    Require(!record.empty() && record.front() != ',', "a kept record has a date");
    Require(record.find_first_of("\r\n") == std::string::npos, "a kept record is one line");
    const auto fields = CommaTerminatedFields(record);
    Require(fields && fields->size() == 16, "a kept record is 16 well-formed CSV fields");
  }
  return 0;
}
