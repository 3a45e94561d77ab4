// A whole file through LoadAdifFile and SaveOutputFiles, in a temporary folder.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/errors.h"
#include "fuzz/properties.h"
#include "logfiles/adif_reader.h"
#include "logfiles/output_writers.h"
#include "support/recording_window.h"

using namespace adif2tabulon;
using namespace adif2tabulon::fuzz;
using Window = adif2tabulon::testing::RecordingWindow;
using adif2tabulon::testing::AsLines;
namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "adif2tabulon-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
    fs::create_directory(fs::path(pattern) / "out");
    return fs::path(pattern);
  }();
  return folder;
}

std::string Read(const fs::path& file) {
  std::ifstream input(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    Require(end != std::string::npos, "every written line ends in CR LF");
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void CheckKeptRecords(const std::vector<std::string>& kept) {
  for (const std::string& record : kept) {
    Require(!record.empty() && record.front() != ',', "a kept record has a date");
    Require(record.find_first_of("\r\n") == std::string::npos, "a kept record is one line");
    const auto fields = CommaTerminatedFields(record);
    Require(fields && fields->size() == 16, "a kept record is 16 well-formed CSV fields");
  }
}

void CheckWrittenLogs(const RunState& state, const Window& window) {
  Require(CrLfLines(Read(window.csvPath)) == AsLines(state.ConvertedLines),
          "the CSV log holds the records");
  const auto wsjtx = CrLfLines(Read(window.wsjtxPath));
  Require(wsjtx.size() == state.ConvertedLines.size(), "the WSJT-X log has a line per record");
  for (std::size_t i = 0; i < wsjtx.size(); ++i) {
    Require(wsjtx[i] == FirstFieldsText(state.ConvertedLines[i], 12),
            "a WSJT-X line is its record's first 12 fields");
  }
}

// What reading a log leaves behind: the records kept and shown, the callsign and the error.
struct Outcome {
  std::vector<std::string> records;
  std::vector<std::string> shown;
  std::string callsign;
  std::string error;

  bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(const RunState& state, const Window& window, std::string error) {
  return {AsLines(state.ConvertedLines), window.records, state.StationCallsign, std::move(error)};
}

// A long log is read in pieces converted apart; where the pieces end must change nothing. The
// bytes are read again from `start` in up to about 16 pieces, ending wherever their size puts
// them, for comparing with the outcome of reading them in one.
Outcome LoadInPieces(const RunState& start, const std::string& bytes) {
  const std::size_t pieceSize = 1 + bytes.size() / (1 + bytes.size() % 16);
  RunState state = start;
  Window window;
  std::istringstream input(bytes);
  std::string error;
  try {
    LoadAdifStream(input, "log.adi", state, window, pieceSize);
  } catch (const Error& failure) {
    error = failure.DisplayText();
  }
  return OutcomeOf(state, window, std::move(error));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path log = Folder() / "log.adi";
  std::ofstream(log, std::ios::binary).write(reinterpret_cast<const char*>(data), size);

  RunState state = RunState::Create((Folder() / "out").string());
  state.AddContact("2024-01-01,,,,Q0OLD,,,,,,,,Q0OLD,,,,");
  state.StationCallsign = "Q0OLD";
  const RunState before = state;
  Window window;
  window.wsjtxTicked = true;
  std::string error;
  try {
    LoadAdifFile(log.string(), state, window);
  } catch (const Error& failure) {
    error = failure.DisplayText();
  }
  Require(LoadInPieces(before, std::string(reinterpret_cast<const char*>(data), size)) ==
              OutcomeOf(state, window, error),
          "reading in pieces gives what one piece gives");
  if (!error.empty()) {
    Require(IsOwnMessage(error, "log.adi"), "a reading error is the program's own");
    Require(state.ConvertedLines == before.ConvertedLines &&
                state.StationCallsign == before.StationCallsign &&
                state.Contacts.size() == before.Contacts.size(),
            "a failed conversion leaves the run state as it was");
    return 0;
  }
  const std::vector<std::string> kept(std::next(state.ConvertedLines.begin()),
                                      state.ConvertedLines.end());
  CheckKeptRecords(kept);
  std::vector<std::string> firstOfEach;
  std::set<std::string> seen = {std::string(*state.ConvertedLines.begin())};
  for (const std::string& shown : window.records) {
    if (seen.insert(shown).second) firstOfEach.push_back(shown);
  }
  Require(kept == firstOfEach, "the run keeps each record the box shows, once");

  try {
    SaveOutputFiles(state, window);
    CheckWrittenLogs(state, window);
  } catch (const Error& error) {
    // A callsign may be too long for a file name; that must still be reported in our words.
    Require(IsOwnMessage(error.DisplayText(), "log.adi"), "a writing error is the program's own");
  }
  std::size_t left = 0;
  for (const auto& entry : fs::directory_iterator(Folder() / "out")) {
    Require(entry.path().filename().string().find(".tmp-") == std::string::npos,
            "no temporary file is left behind");
    fs::remove(entry.path());
    ++left;
  }
  Require(left <= 2, "at most the two logs are written");
  return 0;
}
