/*
 * Checks the naming and writing of a run's two output files, a CSV log and an optional WSJT-X log.
 * Most tests fill a run's state from ADIF text, call SaveOutputFiles, then compare the file bytes,
 * the folder listing and the paths passed to a recorder. The state supplies the work folder and
 * the station callsign that the names are built from. The failure tests depend on the order of the
 * write: the CSV path is shown, the CSV log is written, and then the same is done for the WSJT-X
 * log.
 */
#include "writing/output_writers.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/io_error.h"
#include "support/conversion_recorder.h"
#include "support/expect_throw.h"
#include "support/read_into_run.h"
#include "support/system_messages.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

using testing::ConversionRecorder;
using testing::ReadBytes;
using testing::ReadIntoRun;
using testing::TemporaryFolder;
using testing::Utf8;
using Names = std::vector<std::string>;

TEST(FileNameSafe, ReplacesWhatCannotStandInAFileName) {
  EXPECT_EQ(FileNameSafe("Q1AAA/P"), "Q1AAA_P");
  // Nine characters become underscores here, the tab among them, while the control character 0x7F
  // is kept as it is.
  EXPECT_EQ(FileNameSafe("a\\b:c*d?e\"f<g>h|i\tj\x7f"), "a_b_c_d_e_f_g_h_i_j\x7f");
  // The two bytes are one UTF-8 letter. Where char is signed they are negative, so a plain "less
  // than space" test for control characters would wrongly replace them.
  EXPECT_EQ(FileNameSafe("Q1\xC3\x85"), "Q1\xC3\x85");
}

// A contact with a date and nothing else: its CSV record is "2024-01-02,,,,,,,,,,,,,,,,".
const std::string kDateOnly = "<QSO_DATE:8>20240102\r\n";

// The folder must be declared before the state, because members are initialised in declaration
// order and the state is built from the folder's path.
class SaveOutputFilesTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  RunState state = testing::HeldRun(Utf8(folder.Path()));
  ConversionRecorder recorder;

  std::string Output(const std::string& name) const { return ReadBytes(folder.Path() / name); }
};

TEST_F(SaveOutputFilesTest, WritesTheCsvLogAndTheWsjtxLog) {
  // The second contact leaves out the time, frequency and mode, to show that missing values keep
  // their empty columns. Its comment and rig contain commas, so those values must come out quoted.
  ReadIntoRun(
      "<QSO_DATE:8>20240102 <TIME_ON:6>123456 <CALL:5>Q1AAA <FREQ:6>14.074 <MODE:3>FT8 "
      "<STATION_CALLSIGN:5>Q2BBB <EOR>\r\n"
      "<QSO_DATE:8>20240103 <CALL:5>Q1BBB <COMMENT:12>Nice QSO, 73 <STATION_CALLSIGN:5>Q2BBB "
      "<MY_GRIDSQUARE:4>JO01 <MY_RIG:3>R,1 <MY_ANTENNA:3>Ant <EOR>\r\n",
      state);
  recorder.wsjtxTicked = true;
  SaveOutputFiles(state, recorder.wsjtxTicked, recorder);

  EXPECT_EQ(folder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
  // A CSV line has 17 columns. The WSJT-X line below repeats the first 12, each followed by a
  // comma, and so stops before the station callsign.
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"),
            "2024-01-02,12:34:56,,,Q1AAA,,14.074,FT8,,,,,Q2BBB,,,,\r\n"
            "2024-01-03,,,,Q1BBB,,,,,,,\"Nice QSO, 73\",Q2BBB,JO01,\"R,1\",Ant,\r\n");
  EXPECT_EQ(Output("Q2BBB WSJTX.LOG"),
            "2024-01-02,12:34:56,,,Q1AAA,,14.074,FT8,,,,,\r\n"
            "2024-01-03,,,,Q1BBB,,,,,,,\"Nice QSO, 73\",\r\n");
  // The expected path is a plain concatenation, so WorkFolder has to end with a separator already.
  EXPECT_EQ(recorder.csvPath, state.WorkFolder + "Tabulon_local_log Q2BBB.csv");
  EXPECT_EQ(recorder.wsjtxPath, state.WorkFolder + "Q2BBB WSJTX.LOG");
  EXPECT_TRUE(recorder.wsjtxPathShown);
}

TEST_F(SaveOutputFilesTest, AnEmptyRunWritesEmptyLogsNamedWithoutACallsign) {
  recorder.wsjtxTicked = true;
  SaveOutputFiles(state, recorder.wsjtxTicked, recorder);
  // The space next to the callsign is part of the fixed text, so an empty callsign leaves one at
  // the start of the WSJT-X name and one before ".csv".
  EXPECT_EQ(folder.FileNames(), (Names{" WSJTX.LOG", "Tabulon_local_log .csv"}));
  EXPECT_EQ(Output("Tabulon_local_log .csv"), "");
  EXPECT_EQ(Output(" WSJTX.LOG"), "");
}

TEST_F(SaveOutputFilesTest, APortableCallsignNamesFilesNotFolders) {
  // Left as it is, the slash would make "Q1AAA/P WSJTX.LOG" mean a file "P WSJTX.LOG" inside a
  // folder "Q1AAA".
  state.StationCallsign = "Q1AAA/P";
  recorder.wsjtxTicked = true;
  SaveOutputFiles(state, recorder.wsjtxTicked, recorder);
  EXPECT_EQ(folder.FileNames(), (Names{"Q1AAA_P WSJTX.LOG", "Tabulon_local_log Q1AAA_P.csv"}));
  EXPECT_EQ(recorder.csvPath, state.WorkFolder + "Tabulon_local_log Q1AAA_P.csv");
  EXPECT_EQ(recorder.wsjtxPath, state.WorkFolder + "Q1AAA_P WSJTX.LOG");
}

TEST_F(SaveOutputFilesTest, WithoutTheOptionNoWsjtxLogIsTouched) {
  state.StationCallsign = "Q2BBB";
  folder.Write("Q2BBB WSJTX.LOG", "earlier\r\n");
  SaveOutputFiles(state, recorder.wsjtxTicked, recorder);
  EXPECT_EQ(Output("Q2BBB WSJTX.LOG"), "earlier\r\n");
  EXPECT_FALSE(recorder.wsjtxPathShown);
  EXPECT_EQ(recorder.wsjtxPath, "");
}

TEST_F(SaveOutputFilesTest, ACsvLogThatCannotBeCreatedStopsTheWrite) {
  struct Case {
    const char* name;
    std::string workFolder;
    std::string message;
  };
  // This folder occupies the CSV log's own name, which makes the second case fail although its
  // work folder exists.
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
    state = testing::HeldRun(c.workFolder);
    state.StationCallsign = "Q2BBB";
    recorder.wsjtxTicked = true;
    EXPECT_THROW_MSG(SaveOutputFiles(state, recorder.wsjtxTicked, recorder), IoError, c.message)
        << c.name;
    // The CSV path is shown even though creating the file fails, so it must reach the recorder
    // before the file is opened. The WSJT-X path stays empty because the exception ends the save
    // first.
    EXPECT_EQ(recorder.csvPath, state.WorkFolder + "Tabulon_local_log Q2BBB.csv") << c.name;
    EXPECT_EQ(recorder.wsjtxPath, "") << c.name;
  }
  EXPECT_EQ(folder.FileNames(), (Names{"Tabulon_local_log Q2BBB.csv"}));
}

TEST_F(SaveOutputFilesTest, AWsjtxLogThatCannotBeCreatedKeepsTheCsvLog) {
  state.StationCallsign = "Q2BBB";
  // The contact has no station callsign, so the one set above stays in the state and names the
  // files, while the callsign column of the CSV line remains empty.
  ReadIntoRun(kDateOnly, state);
  recorder.wsjtxTicked = true;
  std::filesystem::create_directory(folder.Path() / "Q2BBB WSJTX.LOG");
  EXPECT_THROW_MSG(SaveOutputFiles(state, recorder.wsjtxTicked, recorder), IoError,
                   "File access denied.");
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"), "2024-01-02,,,,,,,,,,,,,,,,\r\n");
  EXPECT_EQ(folder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
}

TEST_F(SaveOutputFilesTest, ReplacesAnEarlierLogAndKeepsItsPermissionBits) {
  state.StationCallsign = "Q2BBB";
  ReadIntoRun(kDateOnly, state);
  recorder.wsjtxTicked = true;
  const std::string csv = folder.Write("Tabulon_local_log Q2BBB.csv", "earlier log\r\n");
  folder.Write("Q2BBB WSJTX.LOG", "earlier log\r\n");
#ifndef _WIN32
  // Modes a new file would not get from the usual umask.
  ASSERT_EQ(chmod(csv.c_str(), 0640), 0);
  // The two logs get different modes, so that giving one log the other's bits would show.
  ASSERT_EQ(chmod((folder.Path() / "Q2BBB WSJTX.LOG").c_str(), 0604), 0);
#endif
  SaveOutputFiles(state, recorder.wsjtxTicked, recorder);
  SaveOutputFiles(state, recorder.wsjtxTicked, recorder);  // replacing the log it wrote itself, too
  EXPECT_EQ(Output("Tabulon_local_log Q2BBB.csv"), "2024-01-02,,,,,,,,,,,,,,,,\r\n");
  EXPECT_EQ(Output("Q2BBB WSJTX.LOG"), "2024-01-02,,,,,,,,,,,,\r\n");
  EXPECT_EQ(folder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
#ifndef _WIN32
  struct stat status {};
  ASSERT_EQ(stat(csv.c_str(), &status), 0);
  // The mask drops the file type from st_mode and leaves the permission bits together with the
  // set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  ASSERT_EQ(stat((folder.Path() / "Q2BBB WSJTX.LOG").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
#endif
}

// File names are UTF-8 inside the program, whatever the system's code page.
TEST_F(SaveOutputFilesTest, WritesIntoFoldersAndNamesOutsideAnyCodePage) {
  const std::string outFolder = Utf8(folder.Path()) + testing::kSeparator + "out-Жук λ";
  std::filesystem::create_directory(testing::PathOf(outFolder));
  state = testing::HeldRun(outFolder);
  state.StationCallsign = "Ñ1ÅÆ/日";
  ReadIntoRun(kDateOnly, state);
  recorder.wsjtxTicked = true;
  SaveOutputFiles(state, recorder.wsjtxTicked, recorder);
  EXPECT_EQ(recorder.csvPath, outFolder + testing::kSeparator + "Tabulon_local_log Ñ1ÅÆ_日.csv");
  std::vector<std::string> written;
  // The logs are in a subfolder, so the listing is taken there and not from the fixture's folder.
  for (const auto& entry : std::filesystem::directory_iterator(testing::PathOf(outFolder))) {
    written.push_back(Utf8(entry.path().filename()));
  }
  // Directory iteration has no defined order. Strings compare by unsigned bytes, so "T" (0x54)
  // sorts before "Ñ", which starts with 0xC3.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (Names{"Tabulon_local_log Ñ1ÅÆ_日.csv", "Ñ1ÅÆ_日 WSJTX.LOG"}));
}

#ifndef _WIN32
// Lowers this process's file-size limit for one test, so that a write fails part-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with EFBIG instead and the code under test can report it.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    // Just the soft limit is lowered. An unprivileged process may raise that again up to the hard
    // limit, but could not undo a lowered hard limit.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    // The limit goes back before the handler does, so the signal stays ignored for as long as the
    // low limit applies.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

// Which logs a lowered file-size limit applies to. The recorder is shown each log's path just
// before the log is written, the CSV log's first.
enum class Limited { kBothLogs, kWsjtxLogOnly };

// Remembers the paths, lowering the file-size limit when it is shown the path of the
// first log the limit applies to, and lifting it when told.
class LimitingRecorder : public ConversionRecorder {
 public:
  LimitingRecorder(rlim_t bytes, Limited limited) : bytes_(bytes), limited_(limited) {}

  void SetCsvPath(const std::string& path) override {
    ConversionRecorder::SetCsvPath(path);
    // From here until Lift, the limit applies to the whole process, so it covers the CSV log and
    // whatever is written after it.
    if (limited_ == Limited::kBothLogs) limit_.emplace(bytes_);
  }
  void SetWsjtxPath(const std::string& path) override {
    ConversionRecorder::SetWsjtxPath(path);
    if (limited_ == Limited::kWsjtxLogOnly) limit_.emplace(bytes_);
  }
  void Lift() { limit_.reset(); }

 private:
  rlim_t bytes_;
  Limited limited_;
  // Empty until the chosen path is shown. Destroying the recorder also restores the limit, should
  // a test leave before calling Lift.
  std::optional<FileSizeLimit> limit_;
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
    std::size_t rigSize;  // lengthens each CSV line, not its WSJT-X line
    bool wsjtxTicked;
    rlim_t fileSizeLimit;
    Limited limited;
  };
  const Case cases[] = {
      {"the CSV log alone", 0, false, 64 * 1024, Limited::kBothLogs},
      // Each CSV line is ten times its WSJT-X line, so that only the CSV log outgrows the limit.
      {"the CSV log, the WSJT-X log fitting", 400, true, 8 * 1024 * 1024, Limited::kBothLogs},
      {"the WSJT-X log only", 0, true, 512 * 1024, Limited::kWsjtxLogOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rig(c.rigSize, 'x');
    std::string adif;
    std::string csv;
    for (int i = 0; i < 40000; ++i) {
      // Calls run from Q100000 to Q139999, so they fit the declared length of 7 and no contact
      // repeats another.
      const std::string call = "Q" + std::to_string(100000 + i);
      adif += "<QSO_DATE:8>20240102 <TIME_ON:6>123456 <CALL:7>" + call +
              " <FREQ:6>14.074 <MODE:3>FT8 <STATION_CALLSIGN:5>Q2BBB";
      if (!rig.empty()) adif += " <MY_RIG:" + std::to_string(rig.size()) + ">" + rig;
      // There is no <EOR> here: the line end closes the contact, and the expected text has one CSV
      // line for each.
      adif += "\n";
      csv += "2024-01-02,12:34:56,,," + call + ",,14.074,FT8,,,,,Q2BBB,," + rig + ",,\r\n";
    }
    state = testing::HeldRun(Utf8(folder.Path()));
    ReadIntoRun(adif, state);
    LimitingRecorder limitedWindow(c.fileSizeLimit, c.limited);
    limitedWindow.wsjtxTicked = c.wsjtxTicked;
    folder.Write("Tabulon_local_log Q2BBB.csv", "earlier log\r\n");
    folder.Write("Q2BBB WSJTX.LOG", "earlier log\r\n");
    EXPECT_THROW_MSG(SaveOutputFiles(state, limitedWindow.wsjtxTicked, limitedWindow), IoError,
                     "I/O error 27.");  // EFBIG
    limitedWindow.Lift();
    const bool csvReplaced = c.limited == Limited::kWsjtxLogOnly;
    const std::string written = Output("Tabulon_local_log Q2BBB.csv");
    const std::string expected = csvReplaced ? csv : "earlier log\r\n";
    EXPECT_EQ(written.size(), expected.size());
    // Compared as a bool, since EXPECT_EQ would print megabytes of text on a mismatch. The size
    // check above gives a short first clue.
    EXPECT_TRUE(written == expected);
    EXPECT_EQ(Output("Q2BBB WSJTX.LOG"), "earlier log\r\n");
    // The exact listing also proves that the failed write left no partial file under another name.
    EXPECT_EQ(folder.FileNames(), (Names{"Q2BBB WSJTX.LOG", "Tabulon_local_log Q2BBB.csv"}));
    EXPECT_EQ(limitedWindow.wsjtxPathShown, csvReplaced);
    EXPECT_EQ(limitedWindow.wsjtxPath, csvReplaced ? state.WorkFolder + "Q2BBB WSJTX.LOG" : "");
  }
#endif
}

}  // namespace
}  // namespace adif2tabulon
