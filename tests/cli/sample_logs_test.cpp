// Real logs written by other programs, converted by the real adif2tabulon-cli.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

using testing::ReadBytes;
using testing::RunProcess;
using testing::TemporaryFolder;

const std::filesystem::path kSamples = ADIF2TABULON_SAMPLES;

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A line of WSJT-X's own log as our WSJT-X log holds the same contact: values stripped of spaces,
// and without the last two columns (name and propagation mode, empty in this log).
std::string AsAdifRecordsIt(const std::string& wsjtxLogLine) {
  std::vector<std::string> fields;
  std::istringstream line(wsjtxLogLine);
  for (std::string field; std::getline(line, field, ',');) {
    const auto first = field.find_first_not_of(' ');
    fields.push_back(first == std::string::npos
                         ? ""
                         : field.substr(first, field.find_last_not_of(' ') - first + 1));
  }
  std::string record;
  for (std::size_t i = 0; i < 12; ++i) record += fields[i] + ",";
  return record;
}

class SampleLogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(kSamples)) {
      GTEST_SKIP() << "no sample logs at " << kSamples;
    }
  }

  // Converts one sample with the WSJT-X option and returns the folder holding the logs.
  void Convert(const std::string& sample) { ConvertLog((kSamples / sample).string()); }

  void ConvertLog(const std::string& path) {
    const auto result = RunProcess(
        ADIF2TABULON_CLI, {"--wsjtx", "--output-dir", out.Path().string(), path}, out.Path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  // The records of the CSV log named by `callsign`, the output folder emptied for the next log.
  std::vector<std::string> TakeCsvLog(const std::string& callsign) {
    auto records = CrLfLines(ReadBytes(out.Path() / ("Tabulon_local_log " + callsign + ".csv")));
    std::filesystem::remove_all(out.Path());
    std::filesystem::create_directory(out.Path());
    return records;
  }

  TemporaryFolder out;
};

TEST_F(SampleLogs, EveryProgramsLogConvertsEveryContact) {
  struct Case {
    const char* sample;
    std::size_t records;
    const char* fileCallsign;
    const char* firstRecord;
  };
  // Each first record was checked field by field against its source.
  const Case cases[] = {
      {"adif316_test_qsos", 6191, "G8ILP",
       "2025-06-27,00:00:00,,00:04:37,VE3AAA,,14.05,SSB,,,,,,,,,"},
      {"cloudlog_upload_noheader", 708, "", "2006-01-01,02:25:42,,,K5MAN,EM40lo,,FM,,,,,,,,,"},
      {"csn_sat", 24, "GW0POA",
       "2022-04-01,19:03:03,,19:04:03,M5JFS,IO90ku,145.987129,FM,59,59,,,GW0POA,IO81KM,,,"},
      {"dxkeeper", 22, "KI2D",
       "2025-09-01,01:00:00,,01:00:00,K1ISO,,7.07582,SSB,,,100.0,\"Test 1, Test 1\",KI2D,,,,"},
      {"fle", 105, "M0NOM_P", "2021-06-19,07:20:00,,,LA5WNA,,14.315,SSB,58,44,,,M0NOM/P,IO84lm,,,"},
      {"hrd", 22, "KI2D", "2025-09-20,19:57:56,,19:57:56,K1TST,,,AM,59,59,,,KI2D,,,,"},
      {"jtdx_wsjtx_log", 300, "BI1NIZ",
       "2022-04-02,05:27:50,2022-04-02,05:28:59,VK6ZKO,OF88,50.313912,FT8,-25,-11,,"
       "FT8  Sent: -25  Rcvd: -11  Distance: 7906 km,BI1NIZ,OM89fv,,,"},
      {"log4om", 22, "KI2D",
       "2025-09-21,13:19:16,2025-09-21,13:19:16,ZP5DA,GG14,,SSB,59,59,100,,KI2D,EN63ba,,,"},
      {"lotw_report", 85, "R3LO",
       "2026-01-26,13:52:00,,,IC8TEM,JN70CN,2380.04107,FT8,,,,,R3LO,KO64AS,,,"},
      {"n1mm", 14, "KI2D",
       "2025-09-01,01:00:01,,01:00:01,K1ISO,,7.07582,SSB,59,59,,Test 1,KI2D,,,,"},
      {"n3fjp_aclog", 438, "", "2022-06-02,18:20:54,,,N5ILQ,EM15,14.06100,CW,,,,,,EN34QU,,,"},
      {"qle", 43, "M0LEP",
       "2021-08-02,08:05:00,,08:56:00,G4DFA,IO91vh,3.710,SSB,59,59,,,M0LEP,,IC7300,,"},
      {"qrz_logbook", 300, "K9CTS",
       "2020-10-10,20:15:00,2020-10-16,17:24:00,KG9IV,EN44IX45,146.655,FM,,,5,"
       "Scott / Chippewa Falls via Bloomer Repeater. First QSO ever. Thanks Scott!,K9CTS,"
       "EN34QU65,,,"},
      {"wsjtx261_wsjtx_log", 528, "KK7KNB",
       "2023-04-07,18:59:30,2023-04-07,19:00:30,KG4LKY,EM87,28.076249,FT8,+03,-11,50W,"
       "FT8  Sent: +03  Rcvd: -11,KK7KNB,CN85QN,,,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    Convert(std::string(c.sample) + ".adi");
    const std::string callsign = c.fileCallsign;
    const auto records =
        CrLfLines(ReadBytes(out.Path() / ("Tabulon_local_log " + callsign + ".csv")));
    const auto wsjtx = CrLfLines(ReadBytes(out.Path() / (callsign + " WSJTX.LOG")));
    ASSERT_EQ(records.size(), c.records);
    EXPECT_EQ(records.front(), c.firstRecord);
    EXPECT_EQ(wsjtx.size(), c.records);
    std::filesystem::remove_all(out.Path());
    std::filesystem::create_directory(out.Path());
  }
}

// One log appended to another: the second's header ends the report the first ends with, and
// never joins a contact, so the two read as each alone.
TEST_F(SampleLogs, TwoLogsJoinedGiveTheContactsOfEach) {
  Convert("adif316_test_qsos.adi");
  std::vector<std::string> expected = TakeCsvLog("G8ILP");
  Convert("qle.adi");
  const std::vector<std::string> second = TakeCsvLog("M0LEP");
  expected.insert(expected.end(), second.begin(), second.end());

  TemporaryFolder joined;
  ConvertLog(joined.Write("joined.adi", ReadBytes(kSamples / "adif316_test_qsos.adi") +
                                            ReadBytes(kSamples / "qle.adi")));
  EXPECT_EQ(TakeCsvLog("M0LEP"), expected);
}

// WSJT-X keeps its own wsjtx.log beside its ADIF log; our WSJT-X log of the same contacts must
// match it column for column, its FT4 contacts (MFSK with submode FT4 in ADIF) included.
TEST_F(SampleLogs, TheWsjtxLogMatchesTheOneWsjtxWrote) {
  Convert("wsjtx261_wsjtx_log.adi");
  const auto ours = CrLfLines(ReadBytes(out.Path() / "KK7KNB WSJTX.LOG"));
  std::vector<std::string> theirs;
  std::istringstream wsjtxLog(ReadBytes(kSamples / "wsjtx261_wsjtx.log"));
  for (std::string line; std::getline(wsjtxLog, line);) theirs.push_back(line);
  ASSERT_EQ(ours.size(), theirs.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    EXPECT_EQ(ours[i], AsAdifRecordsIt(theirs[i])) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace adif2tabulon
