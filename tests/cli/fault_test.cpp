// Broken inputs and failing disks, through the real adif2tabulon-cli: each case checks the exit
// code, the exact message, and every file left in the folders afterwards.

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/system_messages.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

namespace fs = std::filesystem;
using testing::kSeparator;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunProcess;
using testing::TemporaryFolder;
using testing::Utf8;
using Files = std::map<std::string, std::string>;

// Puts the converter into one fault at a time and checks that the run ends in a known exit code
// and message without harming what was there. FaultTest plants this earlier log in the output
// folder under the name the new log would take. Many tests then take a Snapshot, run the converter
// and compare a second Snapshot, so a lost, changed or left-over file shows. Contacts builds the
// inputs. Faults that need POSIX file modes or limits are skipped on Windows, and those that need
// Windows file sharing or attributes are built only there.
const std::string kEarlierLog = "2020-01-01,,,,Q0OLD,,,,,,,,Q2BBB,,,,\r\n";

// Every file in `folder` and below, by its path inside it, with its bytes.
Files Snapshot(const fs::path& folder) {
  // Keys are relative to `folder`, and the map sorts them, so two snapshots compare equal whatever
  // order the directory is walked in. Folders are entered too, with a marker for bytes, so a new
  // empty folder also counts as a change.
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = Utf8(fs::relative(entry.path(), folder));
    files[name] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
  }
  return files;
}

std::string Contacts(int count) {
  std::string log = "<EOH>\n";
  for (int i = 0; i < count; ++i) {
    // Each a contact of its own, a second after the one before.
    const int second = 12 * 3600 + 34 * 60 + 56 + i;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", second / 3600 % 24, second / 60 % 60,
                  second % 60);
    log += "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <TIME_ON:6>" + std::string(time) +
           " <STATION_CALLSIGN:5>Q2BBB\n";
  }
  return log;
}

class FaultTest : public ::testing::Test {
 protected:
  // The input's contacts name Q2BBB, so a successful run would write over the earlier log planted
  // here. That makes an unchanged log real evidence that nothing was written. GoogleTest builds a
  // new object for each test, so every test starts from this state.
  FaultTest() {
    fs::create_directory(out());
    folder.Write("out/Tabulon_local_log Q2BBB.csv", kEarlierLog);
    input = folder.Write("log.adi", Contacts(3));
  }

  // Kept apart from the input, which lies one level up, so a Snapshot of it holds nothing but
  // output.
  fs::path out() const { return folder.Path() / "out"; }

  ProcessResult Cli(const std::vector<std::string>& arguments,
                    const testing::ProcessLimits& limits = {}) const {
    return RunProcess(ADIF2TABULON_CLI, arguments, folder.Path(), limits);
  }

#ifndef _WIN32
  // Runs the converter as an ordinary user, for whom file modes count even where the tests run
  // as root.
  ProcessResult CliWithoutPrivileges(std::vector<std::string> arguments) const {
    if (geteuid() != 0) return Cli(arguments);
    // setpriv takes its own options up to "--"; what follows is the program to run and that
    // program's arguments, so --output-dir reaches the converter. Clearing the groups matters
    // because root's extra groups could still open a file by its group mode.
    arguments.insert(arguments.begin(),
                     {"--reuid=65534", "--regid=65534", "--clear-groups", "--", ADIF2TABULON_CLI});
    return RunProcess("/usr/bin/setpriv", arguments, folder.Path());
  }

  // Skips the test, saying why, when the converter cannot be run as an ordinary user here.
  bool CanDropPrivileges() const {
    // Gives only the answer; the test itself must call GTEST_SKIP, which returns from the function
    // it stands in. The trial run with --version is needed because setpriv may be installed and
    // still not be allowed to change the user, or that user may not be able to reach the
    // converter.
    if (geteuid() != 0) return true;
    if (access("/usr/bin/setpriv", X_OK) != 0) return false;
    return CliWithoutPrivileges({"--version"}).exitCode == 0;
  }
#endif

  TemporaryFolder folder;
  // The path of the log to convert. Some tests point it at a larger or broken log before they run.
  std::string input;
};

TEST_F(FaultTest, AnInputThatCannotBeReadWritesNothing) {
  fs::create_directory(folder.Path() / "a folder.adi");
  struct Case {
    std::string path;
    std::string message;
  };
  // The last path goes through log.adi as if it were a folder. It must be reported as not found,
  // while a real folder given as input is reported as denied.
  const Case cases[] = {
      {(folder.Path() / "missing.adi").string(), "File not found."},
      {(folder.Path() / "a folder.adi").string(), "File access denied."},
      {(folder.Path() / "log.adi" / "x.adi").string(), "File not found."},
  };
  const Files before = Snapshot(out());
  for (const auto& c : cases) {
    const auto result = Cli({"--wsjtx", "--output-dir", out().string(), c.path});
    EXPECT_EQ(result.exitCode, 1) << c.path;
    EXPECT_EQ(result.err, "adif2tabulon-cli: " + c.path + ": " + c.message + "\n");
    EXPECT_EQ(result.out, "") << c.path;
    EXPECT_EQ(Snapshot(out()), before) << c.path;
  }
}

TEST_F(FaultTest, AnUnreadableInputIsDenied) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX file modes; on Windows a file held open stands for it";
#else
  if (!CanDropPrivileges()) GTEST_SKIP() << "cannot run the converter as an ordinary user here";
  // Both folders are opened to everybody, so the input's own mode is the one thing that can refuse
  // the ordinary user. Without this, the denial could come from a folder on the way.
  fs::permissions(folder.Path(), fs::perms::all);
  fs::permissions(out(), fs::perms::all);
  fs::permissions(input, fs::perms::none);
  const Files before = Snapshot(out());
  const auto result = CliWithoutPrivileges({"--output-dir", out().string(), input});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "adif2tabulon-cli: " + input + ": File access denied.\n");
  EXPECT_EQ(Snapshot(out()), before);
#endif
}

TEST_F(FaultTest, AnOutputThatCannotBeCreatedLeavesTheEarlierLog) {
  struct Case {
    const char* name;
    // Runs before the Snapshot, so what it changes belongs to the state that must be kept. It is
    // held as a function because the row must not take effect until its turn.
    std::function<void()> setUp;
    fs::path outputFolder;
    std::string message;
  };
  const fs::path csv = out() / "Tabulon_local_log Q2BBB.csv";
  // The order matters: the second row removes the earlier log and puts a folder in its place, so
  // the first must run while the log still stands.
  const Case cases[] = {
      {"folder missing", [] {}, folder.Path() / "none",
       "adif2tabulon-cli: Cannot create file \"" + (folder.Path() / "none").string() + kSeparator +
           "Tabulon_local_log Q2BBB.csv\". " + testing::kNoSuchFolder + "\n"},
      {"name taken by a folder",
       [&] {
         fs::remove(csv);
         fs::create_directory(csv);
       },
       out(),
       "adif2tabulon-cli: Cannot create file \"" + out().string() + kSeparator +
           "Tabulon_local_log Q2BBB.csv\". " + testing::kNameIsAFolder + "\n"},
  };
  for (const auto& c : cases) {
    c.setUp();
    const Files before = Snapshot(out());
    // Asks for the WSJT-X log as well. In the second row the output folder can be written, so the
    // unchanged Snapshot shows that a failed CSV log stops the run before the other log is made.
    const auto result = Cli({"--wsjtx", "--output-dir", c.outputFolder.string(), input});
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_EQ(result.err, c.message) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(Snapshot(out()), before) << c.name;
  }
}

TEST_F(FaultTest, AnOutputFolderThatCannotBeWrittenLeavesTheEarlierLog) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX file modes; on Windows a read-only log, and a read-only folder "
                  "and drive (unwritable_places_under_wine), stand for it";
#else
  if (!CanDropPrivileges()) GTEST_SKIP() << "cannot run the converter as an ordinary user here";
  fs::permissions(folder.Path(), fs::perms::all);
  // The input stays readable, which keeps it from being the cause of the failure.
  fs::permissions(input, fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
  fs::permissions(out(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                             fs::perms::group_read | fs::perms::group_exec);
  const Files before = Snapshot(out());
  const auto result = CliWithoutPrivileges({"--output-dir", out().string(), input});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "adif2tabulon-cli: Cannot create file \"" + out().string() +
                            "/Tabulon_local_log Q2BBB.csv\". Permission denied.\n");
  EXPECT_EQ(Snapshot(out()), before);
#endif
}

TEST_F(FaultTest, AWriteThatFailsPartWayLeavesTheEarlierLog) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to make a write fail part-way; a full small "
                  "drive (unwritable_places_under_wine) stands for it";
#else
  // A converted contact takes 46 bytes, so 5000 make about 230,000, well past the limit of 65,536.
  // The write therefore starts well and fails in the middle, which three contacts would not bring
  // about.
  input = folder.Write("log.adi", Contacts(5000));
  const Files before = Snapshot(out());
  const auto result =
      Cli({"--wsjtx", "--output-dir", out().string(), input}, {.fileSizeBytes = 64 * 1024});
  EXPECT_EQ(result.exitCode, 1);
  // EFBIG: the file grew past the limit
  EXPECT_EQ(result.err, "adif2tabulon-cli: " + out().string() +
                            "/Tabulon_local_log Q2BBB.csv: I/O error 27.\n");
  EXPECT_EQ(Snapshot(out()), before);
#endif
}

TEST_F(FaultTest, AConversionErrorOnALateRecordWritesNothing) {
  input = folder.Write("late.adi", Contacts(1000) + "<CALL:5>Q1AAA <QSO_DATE:8>20240102 " +
                                       "<COMMENT:99999999999>x\n" + Contacts(10));
  const Files before = Snapshot(out());
  const auto result = Cli({"--wsjtx", "--output-dir", out().string(), input});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(
      result.err,
      "adif2tabulon-cli: '99999999999' is not a valid integer value.\nLine 1002 of late.adi\n");
  EXPECT_EQ(Snapshot(out()), before);
}

std::string RandomBytes(std::size_t size) {
  // The seed is fixed, and the standard fixes the sequence mt19937 gives, so a failure can be
  // repeated on any platform. Each byte is the low part of one number, and a shorter result is the
  // beginning of a longer one.
  std::mt19937 generator(20240102);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

std::string Repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST_F(FaultTest, InputsThatAreNotTextOrNotAdifEndInAResultOrOurError) {
  const std::string record = "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <STATION_CALLSIGN:5>Q2BBB";
  const std::string csv = "2024-01-02,,,,Q1AAA,,,,,,,,Q2BBB,,,,\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    int exitCode;
    std::string err;
    // Empty means that no file may be written. That differs from "Tabulon_local_log .csv" with
    // empty bytes, the log of a successful run that found neither a contact nor a callsign.
    std::string csvName;  // the CSV log written, when the conversion succeeds
    std::string csvBytes;
  };
  const std::string none =
      "adif2tabulon-cli: input.adi: 0 contacts kept, 0 already in the log, 0 records skipped for "
      "having no date\nadif2tabulon-cli: warning: input.adi gave no contacts\n";
  const std::string one =
      "adif2tabulon-cli: input.adi: 1 contact kept, 0 already in the log, 0 records skipped for "
      "having no date\n";
  // Strings holding NUL are built with their lengths, since a plain literal would stop at the
  // first one. The length 2147483647 is accepted and the value ends with the text; one more is
  // refused. After a Ctrl-Z inside a line, the comment is dropped but the next line is still read,
  // as a repeat. With a million CALL tags before the record, the first value, x, is the one kept.
  const Case cases[] = {
      {"empty", "", 0, none, "Tabulon_local_log .csv", ""},
      {"NUL bytes", std::string("\0\0", 2) + record + std::string("\0\n\0", 3), 0, one,
       "Tabulon_local_log Q2BBB.csv", csv},
      {"100 MB line without a line end",
       record + " <COMMENT:4>long " + std::string(100'000'000, 'x'), 0, one,
       "Tabulon_local_log Q2BBB.csv", "2024-01-02,,,,Q1AAA,,,,,,,long,Q2BBB,,,,\r\n"},
      {"Ctrl-Z first", "\x1a" + record + "\n", 0, none, "Tabulon_local_log .csv", ""},
      {"Ctrl-Z inside a value and after the records",
       record + "\x1a <COMMENT:5>cut\n" + record + "\n\x1a" + "<CALL:5>Q9ZZZ <QSO_DATE:8>20240102",
       0,
       "adif2tabulon-cli: input.adi: 1 contact kept, 1 already in the log, 0 records skipped for "
       "having no date\n",
       "Tabulon_local_log Q2BBB.csv", csv},
      {"largest length", record + " <COMMENT:2147483647>to the end", 0, one,
       "Tabulon_local_log Q2BBB.csv", "2024-01-02,,,,Q1AAA,,,,,,,to the end,Q2BBB,,,,\r\n"},
      {"length past 32 bits", record + " <COMMENT:2147483648>x", 1,
       "adif2tabulon-cli: '2147483648' is not a valid integer value.\nLine 1 of input.adi\n", "",
       ""},
      {"more digits than any integer", "<CALL:123456789012345678901234567890>x\n", 1,
       "adif2tabulon-cli: '123456789012345678901234567890' is not a valid integer value.\n"
       "Line 1 of input.adi\n",
       "", ""},
      {"a million tags on one line", Repeated("<CALL:1>x ", 1'000'000) + record, 0, one,
       "Tabulon_local_log Q2BBB.csv", "2024-01-02,,,,x,,,,,,,,Q2BBB,,,,\r\n"},
      {"100,000 '<'", std::string(100'000, '<'), 0, none, "Tabulon_local_log .csv", ""},
      {"100,000 '<' before a record", std::string(100'000, '<') + record + "<EOR>", 0, one,
       "Tabulon_local_log Q2BBB.csv", csv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Uses a folder of its own instead of the fixture's, whose planted log would be one file too
    // many for the exact comparisons below.
    TemporaryFolder run;
    run.Write("input.adi", c.bytes);
    fs::create_directory(run.Path() / "out");
    const auto result =
        RunProcess(ADIF2TABULON_CLI, {"--output-dir", "out", "input.adi"}, run.Path());
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, c.err);
    if (c.csvName.empty()) {
      EXPECT_EQ(Snapshot(run.Path() / "out"), Files{});
    } else {
      EXPECT_EQ(Snapshot(run.Path() / "out"), (Files{{c.csvName, c.csvBytes}}));
    }
  }
}

TEST_F(FaultTest, BinaryGarbageEndsInAResultOrOurError) {
  for (std::size_t size : {1u, 100u, 65536u, 1u << 20}) {
    SCOPED_TRACE(size);
    TemporaryFolder run;
    const std::string path = run.Write("garbage.bin", RandomBytes(size));
    const auto result = RunProcess(ADIF2TABULON_CLI, {"--wsjtx", path}, run.Path());
    // Random bytes have no outcome to work out beforehand, so the test settles for the two orderly
    // ones. A crash gives some other code, and ASSERT then leaves the whole test, not just this
    // size.
    ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.exitCode;
    if (result.exitCode == 1) {
      EXPECT_NE(result.err.find("' is not a valid integer value.\nLine "), std::string::npos)
          << result.err;
    }
    // Whether the run succeeded or failed, no temporary file may remain beside the logs.
    for (const auto& name : run.FileNames()) {
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
  }
}

#ifdef _WIN32
// What Contacts(3) converts to.
const std::string kConvertedContacts =
    "2024-01-02,12:34:56,,,Q1AAA,,,,,,,,Q2BBB,,,,\r\n"
    "2024-01-02,12:34:57,,,Q1AAA,,,,,,,,Q2BBB,,,,\r\n"
    "2024-01-02,12:34:58,,,Q1AAA,,,,,,,,Q2BBB,,,,\r\n";

// Another program holding a file open without sharing it, as the Tabulon log program holds its
// log or a spreadsheet the CSV file it shows.
class HeldOpen {
 public:
  // The zero share mode makes Windows refuse other attempts to open the file for reading, writing
  // or deleting while the handle is open. A constructor cannot use ASSERT, which returns a
  // value-less result, so a failed open is recorded and the test goes on.
  explicit HeldOpen(const fs::path& file)
      : handle_(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) ADD_FAILURE() << "cannot hold " << Utf8(file);
  }
  ~HeldOpen() { CloseHandle(handle_); }
  // A copy would close the same handle a second time.
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;

 private:
  HANDLE handle_;
};

TEST_F(FaultTest, AFileHeldOpenByAnotherProgramEndsInAClearErrorAndLosesNothing) {
  const std::string csvName = "Tabulon_local_log Q2BBB.csv";
  folder.Write("out/Q2BBB WSJTX.LOG", "earlier WSJT-X log\r\n");
  struct Case {
    const char* name;
    fs::path held;
    std::string err;
    std::string out;
    // True where the run gets as far as replacing the CSV log before it fails. The expected files
    // then differ from the first Snapshot in that one entry.
    bool csvReplaced;
  };
  const Case cases[] = {
      {"the CSV log", out() / csvName,
       "adif2tabulon-cli: Cannot create file \"" + out().string() + kSeparator + csvName + "\". " +
           testing::kSharingViolation + "\n",
       "", false},
      // The CSV log is in place by then; only the WSJT-X log fails.
      {"the WSJT-X log", out() / "Q2BBB WSJTX.LOG",
       "adif2tabulon-cli: " + out().string() + kSeparator + "Q2BBB WSJTX.LOG: I/O error 32.\n",
       out().string() + kSeparator + csvName + "\n", true},
      {"the input", input, "adif2tabulon-cli: " + input + ": I/O error 32.\n", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the earlier log back for each row, because the row that holds the WSJT-X log lets the
    // CSV log be replaced.
    folder.Write("out/" + csvName, kEarlierLog);
    // Taken before the file is held, since the test itself could not read it afterwards. For the
    // same reason the block below releases the file before the second Snapshot.
    Files expected = Snapshot(out());
    ProcessResult result;
    {
      const HeldOpen held(c.held);
      result = Cli({"--wsjtx", "--output-dir", out().string(), input});
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, c.out);
    if (c.csvReplaced) expected[csvName] = kConvertedContacts;
    EXPECT_EQ(Snapshot(out()), expected);
  }
}

TEST_F(FaultTest, AReadOnlyEarlierLogIsRefusedAndKept) {
  const fs::path csv = out() / "Tabulon_local_log Q2BBB.csv";
  // An ASSERT, because without the attribute the run would simply succeed and the checks below
  // would mislead.
  ASSERT_TRUE(SetFileAttributesW(csv.c_str(), FILE_ATTRIBUTE_READONLY));
  const Files before = Snapshot(out());
  const auto result = Cli({"--wsjtx", "--output-dir", out().string(), input});
  // Cleared before the checks, since Windows refuses to delete a file that is marked read-only and
  // the folder must be removable whatever they find.
  SetFileAttributesW(csv.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "adif2tabulon-cli: Cannot create file \"" + csv.string() + "\". " +
                            testing::kAccessDenied + "\n");
  EXPECT_EQ(Snapshot(out()), before);
}
#endif

}  // namespace
}  // namespace adif2tabulon
