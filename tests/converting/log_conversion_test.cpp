#include "converting/log_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "following/log_follower.h"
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

// Whoever converts, a failure names the log it concerns and when it came: a conversion of a file
// and a look at a followed log alike. A log that fails ends a conversion before the next log and
// before any write; a write that fails leaves the records read in the run.
TEST(ConversionFailure, NamesTheLogItConcernsForAConversionAndAFollowedLogAlike) {
  using Stage = ConversionFailure::Stage;
  struct Case {
    const char* what;
    std::string log;       // the log's text; none: a folder stands in its place
    std::string inTheWay;  // an output log with a folder in its place
    Stage stage;
    bool csvLogWritten = false;
  };
  const std::string good = Contact("Q1AAA");
  const std::vector<Case> cases{
      {"the log cannot be read", "", "", Stage::kReading},
      {"a bad record", good + "<QSO_DATE:8>20240102 <CALL:2x>Q1\n", "", Stage::kReading},
      {"the CSV log cannot be written", good, "Tabulon_local_log Q2BBB.csv", Stage::kSaving},
      {"the WSJT-X log cannot be written", good, "Q2BBB WSJTX.LOG", Stage::kSaving, true},
  };
  for (const Case& each : cases) {
    for (const bool following : {false, true}) {
      SCOPED_TRACE(std::string(each.what) + (following ? ", following" : ", converting"));
      TemporaryFolder folder;
      const std::filesystem::path log = folder.Path() / "wsjtx_log.adi";
      if (each.log.empty()) {
        std::filesystem::create_directory(log);
      } else {
        folder.Write("wsjtx_log.adi", each.log);
      }
      const std::filesystem::path out = folder.Path() / "out";
      std::filesystem::create_directory(out);
      if (!each.inTheWay.empty()) std::filesystem::create_directory(out / each.inTheWay);
      RunState state = testing::HeldRun(Utf8(out));
      ConversionRecorder shown;

      std::optional<ConversionFailure> failure;
      if (following) {
        LogFollower follower(Utf8(log), "wsjtx_log.adi", state, shown);
        failure = follower.Look(true).failure;
      } else {
        try {
          const LogSource source = LogSource::File(Utf8(log));
          LogConversion(state, shown, shown).Run({&source, 1}, {.wsjtx = true});
        } catch (const ConversionFailure& thrown) {
          failure = thrown;
        }
      }

      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->WhenItFailed(), each.stage);
      EXPECT_EQ(failure->CsvLogWritten(), each.csvLogWritten);
      // A followed log is named as its messages name it; a file given, by its path.
      const std::string named = each.stage == Stage::kSaving ? Utf8(out / each.inTheWay)
                                : following                  ? "wsjtx_log.adi"
                                                             : Utf8(log);
      EXPECT_EQ(failure->Log(), named);
      const std::string told = failure->AboutLog();
      EXPECT_NE(told.find(std::filesystem::path(named).filename().string()), std::string::npos)
          << told;
      EXPECT_EQ(told.find(each.stage == Stage::kSaving && !each.csvLogWritten ? "WSJTX.LOG"
                                                                              : "Tabulon_local"),
                std::string::npos)
          << told;
      // Nothing of a log that failed is in the run; a failed write keeps what was read.
      EXPECT_EQ(state.RecordCount(), each.stage == Stage::kSaving ? 1u : 0u);
    }
  }
}

}  // namespace
}  // namespace adif2tabulon
