#include "writing/output_writers.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "files/io_error.h"
#include "support/conversion_recorder.h"
#include "support/expect_throw.h"
#include "support/system_messages.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

using testing::ConversionRecorder;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::Utf8;
using Names = std::vector<std::string>;

TEST(GetCsvField, CutsTheIndexedPiece) {
  struct Case {
    const char* record;
    int index;
    const char* field;
  };
  const Case cases[] = {
      {"a,b,c,", 2, "b"},
      {"a,b", 2, "b"},
      {"a,b", 3, ""},
      {",x", 1, ""},
      {"", 1, ""},
      {"a,b,c,", 4, ""},
      {"a,b,c,", 0, ""},
      {"\"a,b\",c", 1, "\"a,b\""},
      {"\"a,b\",c", 2, "c"},
      {"x,\"say \"\"hi,\"\"\",y", 2, "\"say \"\"hi,\"\"\""},
      {"x,\"open,quote", 2, "\"open,quote"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetCsvField(c.record, ',', c.index), c.field) << c.record << " #" << c.index;
  }
}

TEST(FileNameSafe, ReplacesWhatCannotStandInAFileName) {
  EXPECT_EQ(FileNameSafe("Q1AAA/P"), "Q1AAA_P");
  EXPECT_EQ(FileNameSafe("a\\b:c*d?e\"f<g>h|i\tj\x7f"), "a_b_c_d_e_f_g_h_i_j\x7f");
  EXPECT_EQ(FileNameSafe("Q1\xC3\x85"), "Q1\xC3\x85");
}

class SaveOutputFilesTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  RunState state = RunState::Create(Utf8(folder.Path()));
  ConversionRecorder window;

  std::string Output(const std::string& name) const { return ReadBytes(folder.Path() / name); }
};

TEST_F(SaveOutputFilesTest, WritesTheCsvLogAndTheWsjtxLog) {
  state.ConvertedLines.push_back("2024-01-02,12:34:56,,,Q1AAA,,14.074,FT8,,,,,Q2BBB,,,,");
  state.ConvertedLines.push_back(
      "2024-01-03,,,,Q1BBB,,,,,,,\"Nice QSO, 73\",Q2BBB,JO01,\"R,1\",Ant,");
  state.StationCallsign = "Q2BBB";
  window.wsjtxTicked = true;
  SaveOutputFiles(state, window);

  EXPECT_EQ(folder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"),
            "2024-01-02,12:34:56,,,Q1AAA,,14.074,FT8,,,,,Q2BBB,,,,\r\n"
            "2024-01-03,,,,Q1BBB,,,,,,,\"Nice QSO, 73\",Q2BBB,JO01,\"R,1\",Ant,\r\n");
  EXPECT_EQ(Output("Q2BBB WSJTX.LOG"),
            "2024-01-02,12:34:56,,,Q1AAA,,14.074,FT8,,,,,\r\n"
            "2024-01-03,,,,Q1BBB,,,,,,,\"Nice QSO, 73\",\r\n");
  EXPECT_EQ(window.csvPath, state.WorkFolder + "Tabulon_local_log Q2BBB.csv");
  EXPECT_EQ(window.wsjtxPath, state.WorkFolder + "Q2BBB WSJTX.LOG");
  EXPECT_TRUE(window.wsjtxPathShown);
}

TEST_F(SaveOutputFilesTest, AnEmptyRunWritesEmptyLogsNamedWithoutACallsign) {
  window.wsjtxTicked = true;
  SaveOutputFiles(state, window);
  EXPECT_EQ(folder.FileNames(), (Names{" WSJTX.LOG", "Tabulon_local_log .csv"}));
  EXPECT_EQ(Output("Tabulon_local_log .csv"), "");
  EXPECT_EQ(Output(" WSJTX.LOG"), "");
}

TEST_F(SaveOutputFilesTest, APortableCallsignNamesFilesNotFolders) {
  state.StationCallsign = "Q1AAA/P";
  window.wsjtxTicked = true;
  SaveOutputFiles(state, window);
  EXPECT_EQ(folder.FileNames(), (Names{"Q1AAA_P WSJTX.LOG", "Tabulon_local_log Q1AAA_P.csv"}));
  EXPECT_EQ(window.csvPath, state.WorkFolder + "Tabulon_local_log Q1AAA_P.csv");
  EXPECT_EQ(window.wsjtxPath, state.WorkFolder + "Q1AAA_P WSJTX.LOG");
}

TEST_F(SaveOutputFilesTest, WithoutTheOptionNoWsjtxLogIsTouched) {
  state.StationCallsign = "Q2BBB";
  folder.Write("Q2BBB WSJTX.LOG", "earlier\r\n");
  SaveOutputFiles(state, window);
  EXPECT_EQ(Output("Q2BBB WSJTX.LOG"), "earlier\r\n");
  EXPECT_FALSE(window.wsjtxPathShown);
  EXPECT_EQ(window.wsjtxPath, "");
}

TEST_F(SaveOutputFilesTest, ACsvLogThatCannotBeCreatedStopsTheWrite) {
  struct Case {
    const char* name;
    std::string workFolder;
    std::string message;
  };
  std::filesystem::create_directory(folder.Path() / "Tabulon_local_log Q2BBB.csv");
  const std::string missing = Utf8(folder.Path() / "missing");
  const Case cases[] = {
      {"folder missing", missing,
       "Cannot create file \"" + missing + testing::kSeparator + "Tabulon_local_log Q2BBB.csv\". " +
           testing::kNoSuchFolder},
      {"name taken by a folder", Utf8(folder.Path()),
       "Cannot create file \"" + Utf8(folder.Path()) + testing::kSeparator +
           "Tabulon_local_log Q2BBB.csv\". " + testing::kNameIsAFolder},
  };
  for (const auto& c : cases) {
    state = RunState::Create(c.workFolder);
    state.StationCallsign = "Q2BBB";
    window.wsjtxTicked = true;
    EXPECT_THROW_MSG(SaveOutputFiles(state, window), IoError, c.message) << c.name;
    EXPECT_EQ(window.csvPath, state.WorkFolder + "Tabulon_local_log Q2BBB.csv") << c.name;
    EXPECT_EQ(window.wsjtxPath, "") << c.name;
  }
  EXPECT_EQ(folder.FileNames(), (Names{"Tabulon_local_log Q2BBB.csv"}));
}

TEST_F(SaveOutputFilesTest, AWsjtxLogThatCannotBeCreatedKeepsTheCsvLog) {
  state.StationCallsign = "Q2BBB";
  state.ConvertedLines.push_back("2024-01-02,,,,,,,,,,,,,,,,");
  window.wsjtxTicked = true;
  std::filesystem::create_directory(folder.Path() / "Q2BBB WSJTX.LOG");
  EXPECT_THROW_MSG(SaveOutputFiles(state, window), IoError, "File access denied.");
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"), "2024-01-02,,,,,,,,,,,,,,,,\r\n");
  EXPECT_EQ(folder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
}

TEST_F(SaveOutputFilesTest, ReplacesAnEarlierLogAndKeepsItsPermissionBits) {
  state.StationCallsign = "Q2BBB";
  state.ConvertedLines.push_back("2024-01-02,,,,,,,,,,,,,,,,");
  window.wsjtxTicked = true;
  const std::string csv = folder.Write("Tabulon_local_log Q2BBB.csv", "earlier log\r\n");
  folder.Write("Q2BBB WSJTX.LOG", "earlier log\r\n");
#ifndef _WIN32
  // Modes a new file would not get from the usual umask.
  ASSERT_EQ(chmod(csv.c_str(), 0640), 0);
  ASSERT_EQ(chmod((folder.Path() / "Q2BBB WSJTX.LOG").c_str(), 0604), 0);
#endif
  SaveOutputFiles(state, window);
  SaveOutputFiles(state, window);  // replacing the log it wrote itself, too
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"), "2024-01-02,,,,,,,,,,,,,,,,\r\n");
  EXPECT_EQ(Output("Q2BBB WSJTX.LOG"), "2024-01-02,,,,,,,,,,,,\r\n");
  EXPECT_EQ(folder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
#ifndef _WIN32
  struct stat status {};
  ASSERT_EQ(stat(csv.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  ASSERT_EQ(stat((folder.Path() / "Q2BBB WSJTX.LOG").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
#endif
}

// File names are UTF-8 inside the program, whatever the system's code page.
TEST_F(SaveOutputFilesTest, WritesIntoFoldersAndNamesOutsideAnyCodePage) {
  const std::string outFolder = Utf8(folder.Path()) + testing::kSeparator + "out-Жук λ";
  std::filesystem::create_directory(testing::PathOf(outFolder));
  state = RunState::Create(outFolder);
  state.StationCallsign = "Ñ1ÅÆ/日";
  state.ConvertedLines.push_back("2024-01-02,,,,,,,,,,,,,,,,");
  window.wsjtxTicked = true;
  SaveOutputFiles(state, window);
  EXPECT_EQ(window.csvPath, outFolder + testing::kSeparator + "Tabulon_local_log Ñ1ÅÆ_日.csv");
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(testing::PathOf(outFolder))) {
    written.push_back(Utf8(entry.path().filename()));
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (Names{"Tabulon_local_log Ñ1ÅÆ_日.csv", "Ñ1ÅÆ_日 WSJTX.LOG"}));
}

#ifndef _WIN32
// Lowers this process's file-size limit for one test, so that a write fails part-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

#endif

// The CSV log is put in place first: when it fails, the WSJT-X log is neither written nor its
// path shown; when only the WSJT-X log fails, the new CSV log stays.
TEST_F(SaveOutputFilesTest, AWriteThatFailsPartWayLeavesTheEarlierLogWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to make a write fail part-way";
#else
  struct Case {
    const char* name;
    std::string record;
    bool wsjtxTicked;
    rlim_t fileSizeLimit;
    bool csvReplaced;
  };
  const std::string wsjtxFields = "2024-01-02,12:34:56,,,Q1AAA,,14.074,FT8,,,,,";
  const Case cases[] = {
      {"the CSV log alone", wsjtxFields + "Q2BBB,,,,", false, 64 * 1024, false},
      // Each CSV line is ten times its WSJT-X line, so that only the CSV log outgrows the limit.
      {"the CSV log, the WSJT-X log fitting", wsjtxFields + std::string(400, 'x') + ",,,,", true,
       8 * 1024 * 1024, false},
      // A record of one field takes more room as a WSJT-X line, padded to 12 fields.
      {"the WSJT-X log only", "2024-01-02", true, 512 * 1024, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state = RunState::Create(Utf8(folder.Path()));
    state.StationCallsign = "Q2BBB";
    for (int i = 0; i < 40000; ++i) state.ConvertedLines.push_back(c.record);
    window = ConversionRecorder{};
    window.wsjtxTicked = c.wsjtxTicked;
    folder.Write("Tabulon_local_log Q2BBB.csv", "earlier log\r\n");
    folder.Write("Q2BBB WSJTX.LOG", "earlier log\r\n");
    {
      const FileSizeLimit limit(c.fileSizeLimit);
      EXPECT_THROW_MSG(SaveOutputFiles(state, window), IoError, "I/O error 27.");  // EFBIG
    }
    EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv").size(),
              c.csvReplaced ? 40000 * (c.record.size() + 2) : 13);
    EXPECT_EQ(Output("Q2BBB WSJTX.LOG"), "earlier log\r\n");
    EXPECT_EQ(folder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
    EXPECT_EQ(window.wsjtxPathShown, c.csvReplaced);
    EXPECT_EQ(window.wsjtxPath, c.csvReplaced ? state.WorkFolder + "Q2BBB WSJTX.LOG" : "");
  }
#endif
}

}  // namespace
}  // namespace adif2tabulon
