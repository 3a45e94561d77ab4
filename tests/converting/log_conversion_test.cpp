#include "converting/log_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/io_error.h"
#include "reading/record_error.h"
#include "support/conversion_recorder.h"
#include "support/held_run.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

using testing::ConversionRecorder;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::Utf8;
using Names = std::vector<std::string>;

std::string Contact(const std::string& call) {
  return "<QSO_DATE:8>20240102 <CALL:5>" + call + " <STATION_CALLSIGN:5>Q2BBB\n";
}

// The contact's record as the record box shows it, and as the CSV log holds it.
std::string Record(const std::string& call) {
  return "2024-01-02,,,," + call + ",,,,,,,,Q2BBB,,,,";
}
std::string Csv(const std::string& call) { return Record(call) + "\r\n"; }

// A run holding its records, writing into a folder of its own, and a conversion into it.
class LogConversionTest : public ::testing::Test {
 protected:
  TemporaryFolder out;
  RunState state = testing::HeldRun(Utf8(out.Path()));
  ConversionRecorder shown;
  LogConversion conversion{state, shown, shown};
};

// Every log is read before the logs are written, each path shown before its log.
TEST_F(LogConversionTest, ReadsEveryLogAndThenSavesBothLogs) {
  TemporaryFolder logs;
  const std::string second = Contact("Q1BBB") + Contact("Q1AAA");
  const std::vector<LogSource> sources{LogSource::File(logs.Write("a.adi", Contact("Q1AAA"))),
                                       LogSource::Text("second", second)};

  const ConversionOutcome outcome = conversion.Run(sources, {.wsjtx = true});

  ASSERT_EQ(outcome.logs.size(), 2u);
  EXPECT_EQ(outcome.logs[1].keptRecords, 1u);
  EXPECT_EQ(outcome.logs[1].repeatedRecords, 1u);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(shown.records, (Names{Record("Q1BBB"), Record("Q1AAA")}));  // the last log's
  EXPECT_EQ(shown.csvPath, state.WorkFolder + "Tabulon_local_log Q2BBB.csv");
  EXPECT_EQ(shown.wsjtxPath, state.WorkFolder + "Q2BBB WSJTX.LOG");
  EXPECT_TRUE(shown.wsjtxPathShown);
  EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"), Csv("Q1AAA") + Csv("Q1BBB"));
  EXPECT_EQ(out.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
}

// A look at a followed log that brought nothing new writes no log.
TEST_F(LogConversionTest, WithoutNewContactsSavesOnlyWhenAskedTo) {
  const std::string log = Contact("Q1AAA");
  const LogSource source = LogSource::Text("log", log);
  ASSERT_TRUE(conversion.Run({&source, 1}, {.evenWithoutNewContacts = false}).saved);
  out.Write("Tabulon_local_log Q2BBB.csv", "kept as it is");

  EXPECT_FALSE(conversion.Run({&source, 1}, {.evenWithoutNewContacts = false}).saved);
  EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"), "kept as it is");
  EXPECT_TRUE(conversion.Run({&source, 1}, {}).saved);
  EXPECT_EQ(ReadBytes(out.Path() / "Tabulon_local_log Q2BBB.csv"), Csv("Q1AAA"));
}

// Where a conversion failed tells how to word it: a log that fails ends it before the next log
// and before any write; a write that fails leaves the records read in the run.
TEST_F(LogConversionTest, TellsWhetherReadingOrSavingFailed) {
  const std::string good = Contact("Q1AAA");
  const std::string bad = "<QSO_DATE:8>20240102 <CALL:2x>Q1\n";
  const std::string after = Contact("Q1CCC");
  const std::vector<LogSource> failing{LogSource::Text("good", good), LogSource::Text("bad", bad),
                                       LogSource::Text("never read", after)};
  EXPECT_THROW(conversion.Run(failing, {}), RecordError);
  EXPECT_EQ(conversion.LogsRead(), 1u);
  EXPECT_FALSE(conversion.Saving());
  EXPECT_EQ(state.RecordCount(), 1u);
  EXPECT_EQ(out.FileNames(), Names{});

  RunState unwritable = testing::HeldRun(Utf8(out.Path() / "missing"));
  LogConversion saving(unwritable, shown, shown);
  const LogSource source = LogSource::Text("good", good);
  EXPECT_THROW(saving.Run({&source, 1}, {}), IoError);
  EXPECT_EQ(saving.LogsRead(), 1u);
  EXPECT_TRUE(saving.Saving());
  EXPECT_EQ(unwritable.RecordCount(), 1u);
}

}  // namespace
}  // namespace adif2tabulon
