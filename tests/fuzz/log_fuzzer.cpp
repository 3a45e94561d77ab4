// A whole file through LoadAdifFile and SaveOutputFiles, in a temporary folder: the file layer's
// share of reading and writing, which the in-memory log fuzzer leaves out.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/log_properties.h"
#include "writing/output_writers.h"

using namespace adif2tabulon;
using namespace adif2tabulon::fuzz;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path log = Folder() / "log.adi";
  std::ofstream(log, std::ios::binary) << bytes;

  static const RunState before = EarlierRun((Folder() / "out").string());
  RunState state = before;
  Recorder recorder;
  recorder.wsjtxTicked = true;
  std::string error;
  try {
    LoadAdifFile(log.string(), state, recorder);
  } catch (const Error& failure) {
    error = failure.DisplayText();
  }
  if (!CheckReading(before, state, OutcomeOf(state, recorder, error), bytes, true)) {
    return 0;
  }

  try {
    SaveOutputFiles(state, recorder.wsjtxTicked, recorder);
    CheckWrittenLogs(state, Read(recorder.csvPath), Read(recorder.wsjtxPath));
  } catch (const Error& error) {
    // A callsign may be too long for a file name; that must still be reported in our words.
    Require(IsOwnMessage(error.DisplayText(), "log.adi"), "a writing error is the program's own");
  }
  // A callsign may itself hold ".tmp-": the logs are told by the paths the conversion showed.
  const auto isLog = [&](const fs::path& file) {
    return (!recorder.csvPath.empty() &&
            file.filename() == fs::path(recorder.csvPath).filename()) ||
           (!recorder.wsjtxPath.empty() &&
            file.filename() == fs::path(recorder.wsjtxPath).filename());
  };
  for (const auto& entry : fs::directory_iterator(Folder() / "out")) {
    Require(isLog(entry.path()), "no file but the two logs is left behind");
    fs::remove(entry.path());
  }
  return 0;
}
