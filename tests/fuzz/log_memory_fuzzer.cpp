// A whole log from its bytes to the bytes of both logs, in memory: the reader over a stream, the
// run state and both writers, without the file layer, so that a run tries many more logs.

#include <cstdint>
#include <string>

#include "fuzz/log_properties.h"
#include "writing/log_sink.h"
#include "writing/output_writers.h"

using namespace adif2tabulon;
using namespace adif2tabulon::fuzz;

namespace {

class MemorySink final : public LogSink {
 public:
  void WriteBlock(std::string_view bytes) override { bytes_ += bytes; }
  void WriteLine(std::string_view line) override {
    bytes_ += line;
    bytes_ += "\r\n";
  }

  std::string bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static const RunState before = EarlierRun("out");
  RunState state = before;
  Recorder recorder;
  const Outcome outcome = Load(bytes, state, recorder, ReadingPace{});
  // Handing small pieces to other threads would cost more than all the rest; the disk log fuzzer
  // and the reader's tests under ThreadSanitizer take the threads' share.
  RequireUtf16FormReadsAlike(before, bytes, outcome);
  if (!CheckReading(before, state, outcome, bytes, false)) return 0;

  const std::string callsign = FileNameSafe(state.StationCallsign);
  Require(callsign.size() == state.StationCallsign.size() &&
              callsign.find_first_of("/\\:*?\"<>|") == std::string::npos,
          "a callsign names a file, not a folder");
  MemorySink csv;
  MemorySink wsjtx;
  WriteCsvLog(adif2tabulon::testing::HeldRecordsOf(state), csv);
  WriteWsjtxLog(adif2tabulon::testing::HeldRecordsOf(state), wsjtx);
  CheckWrittenLogs(state, csv.bytes_, wsjtx.bytes_);
  return 0;
}
