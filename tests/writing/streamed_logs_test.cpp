#include "writing/streamed_logs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/io_error.h"
#include "reading/record_error.h"
#include "support/conversion_recorder.h"
#include "support/expect_throw.h"
#include "support/read_into_run.h"
#include "support/system_messages.h"
#include "support/temporary_folder.h"
#include "writing/output_writers.h"

namespace adif2tabulon {
namespace {

using testing::ConversionRecorder;
using testing::ReadBytes;
using testing::ReadIntoRun;
using testing::TemporaryFolder;
using testing::Utf8;
using Names = std::vector<std::string>;

// Two logs of one run: many contacts, so that the earlier ones have left the write buffer when
// they come again; contacts told apart by band alone; values the CSV log quotes.
std::vector<std::string> TwoLogs() {
  std::string first;
  for (int i = 0; i < 8000; ++i) {
    first += "<QSO_DATE:8>20240102 <CALL:7>Q" + std::to_string(100000 + i) +
             " <COMMENT:8>a, \"b\" c <MY_RIG:3>R,1 <STATION_CALLSIGN:5>Q2BBB\n";
  }
  const std::string twoBands =
      "<QSO_DATE:8>20240103 <CALL:5>Q1AAA <BAND:3>40m <OPERATOR:5>Q3CCC\n"
      "<QSO_DATE:8>20240103 <CALL:5>Q1AAA <BAND:3>80m <OPERATOR:5>Q3CCC\n";
  const std::string again = first.substr(0, first.find('\n') + 1) + twoBands +
                            "<QSO_DATE:8>20240103 <CALL:5>Q1AAA <band:3>40M <OPERATOR:5>Q3CCC\n";
  return {first + twoBands, again};
}

// A run whose records are streamed into its CSV log in `folder`.
RunState StreamedRun(const std::string& folder) {
  RunState state = RunState::Create(folder, nullptr);
  state.ConvertedLines = std::make_unique<StreamedLogs>(state.WorkFolder);
  return state;
}

// A log of new contacts, enough to leave the write buffer, that fails at its end.
std::string FailingLog() {
  std::string log;
  for (int i = 0; i < 8000; ++i) {
    log += "<QSO_DATE:8>20240104 <CALL:7>Q" + std::to_string(200000 + i) + " <MY_RIG:3>R,2\n";
  }
  return log + "<QSO_DATE:8>20240104 <CALL:2x>Q1\n";
}

// The logs a run that holds its records writes of `logs`, against those a run that streams
// them writes, in folders of their own; a log that fails between them leaves nothing in either.
TEST(StreamedLogs, WriteTheLogsARunHoldingItsRecordsWrites) {
  for (const bool wsjtx : {false, true}) {
    SCOPED_TRACE(wsjtx ? "with the WSJT-X log" : "the CSV log alone");
    TemporaryFolder held;
    RunState holding = testing::HeldRun(Utf8(held.Path()));
    TemporaryFolder streamed;
    RunState streaming = StreamedRun(Utf8(streamed.Path()));
    for (const std::string& log : TwoLogs()) {
      const LoadSummary heldSummary = ReadIntoRun(log, holding);
      const LoadSummary streamedSummary = ReadIntoRun(log, streaming);
      EXPECT_EQ(streamedSummary.keptRecords, heldSummary.keptRecords);
      EXPECT_EQ(streamedSummary.repeatedRecords, heldSummary.repeatedRecords);
      EXPECT_THROW(ReadIntoRun(FailingLog(), holding), RecordError);
      EXPECT_THROW(ReadIntoRun(FailingLog(), streaming), RecordError);
    }
    EXPECT_EQ(streaming.RecordCount(), 8002u);
    EXPECT_EQ(holding.RecordCount(), 8002u);

    ConversionRecorder heldPaths;
    SaveOutputFiles(holding, wsjtx, heldPaths);
    ConversionRecorder streamedPaths;
    SaveOutputFiles(streaming, wsjtx, streamedPaths);
    EXPECT_EQ(streamed.FileNames(), held.FileNames());
    for (const std::string& name : held.FileNames()) {
      EXPECT_TRUE(ReadBytes(streamed.Path() / name) == ReadBytes(held.Path() / name)) << name;
    }
    EXPECT_EQ(streamedPaths.csvPath, streaming.WorkFolder + "Tabulon_local_log Q3CCC.csv");
    EXPECT_EQ(streamedPaths.wsjtxPath, wsjtx ? streaming.WorkFolder + "Q3CCC WSJTX.LOG" : "");
  }
}

// Where the log could not be made, the run still converts, and saving names the log it meant.
TEST(StreamedLogs, ALogThatCannotBeMadeIsReportedUnderItsNameWhenSaved) {
  TemporaryFolder folder;
  RunState state = StreamedRun(Utf8(folder.Path() / "missing"));
  EXPECT_EQ(ReadIntoRun(TwoLogs()[0], state).keptRecords, 8002u);
  ConversionRecorder paths;
  const std::string csvPath = state.WorkFolder + "Tabulon_local_log Q3CCC.csv";
  EXPECT_THROW_MSG(SaveOutputFiles(state, true, paths), IoError,
                   "Cannot create file \"" + csvPath + "\". " + testing::kNoSuchFolder);
  EXPECT_EQ(paths.wsjtxPath, "");
  EXPECT_EQ(folder.FileNames(), Names{});
}

}  // namespace
}  // namespace adif2tabulon
