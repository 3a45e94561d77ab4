// adif2tabulon-cli --follow as a process, while this test appends to the log it follows.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "files/utf16_windows.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "following/wsjtx_log.h"
#include "support/process.h"
#include "support/temporary_folder.h"

namespace adif2tabulon {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ReadBytes;
using testing::TemporaryFolder;

std::string Contact(int number) {
  const std::string call = "Q1A" + std::to_string(number);
  char time[8];
  std::snprintf(time, sizeof time, "%02d%02d%02d", 10 + number / 3600 % 12, number / 60 % 60,
                number % 60);
  return "<call:" + std::to_string(call.size()) + ">" + call + " <qso_date:8>20240102 <time_on:6>" +
         time + " <mode:3>FT8 <station_callsign:5>Q2BBB <eor>\r\n";
}

void Append(const fs::path& log, const std::string& bytes) {
  std::ofstream(log, std::ios::binary | std::ios::app) << bytes;
}

std::size_t LinesIn(const fs::path& file) {
  if (!fs::exists(file)) return 0;
  const std::string bytes = ReadBytes(file);
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Sets the environment variable `name` to `value` for this process and those it starts, or
// removes it.
void SetVariable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
  SetEnvironmentVariableW(files::Utf16(name).c_str(),
                          value ? files::Utf16(*value).c_str() : nullptr);
#else
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
#endif
}

#ifdef _WIN32
// The follower, started in `folder` with its standard error going to a file there, in a process
// group of its own, so that Ctrl+Break reaches it alone. Without `log` it follows WSJT-X's own.
class Follower {
 public:
  Follower(const fs::path& folder, const std::string& log) : errorFile_(folder / "stderr.txt") {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    error_ = CreateFileW(errorFile_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = error_;
    startup.hStdOutput = error_;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring command = L"\"" + files::Utf16(ADIF2TABULON_CLI) +
                           L"\" --follow --wsjtx --output-dir out " + files::Utf16(log);
    if (log.empty()) command.pop_back();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                        nullptr, folder.wstring().c_str(), &startup, &process_)) {
      process_ = {};
    }
  }
  ~Follower() {
    if (process_.hProcess) {
      TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    CloseHandle(error_);
  }

  // Sends Ctrl+Break and returns the exit status, or -1 when it did not exit by itself.
  int Stop() {
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process_.dwProcessId);
    if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

  std::string Errors() const { return ReadBytes(errorFile_); }
  // Standard output goes to the same file.
  std::string Output() const { return Errors(); }

 private:
  fs::path errorFile_;
  HANDLE error_ = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION process_{};
};
#else
// The follower, started in `folder` with its standard error and output going to files there.
// Without `log` it follows WSJT-X's own.
class Follower {
 public:
  Follower(const fs::path& folder, const std::string& log)
      : errorFile_(folder / "stderr.txt"), outputFile_(folder / "stdout.txt") {
    pid_ = fork();
    if (pid_ == 0) {
      const int error = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int output = open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (error < 0 || output < 0 || dup2(error, 2) < 0 || dup2(output, 1) < 0 ||
          chdir(folder.c_str()) != 0) {
        _exit(126);
      }
      if (log.empty()) {
        execl(ADIF2TABULON_CLI, ADIF2TABULON_CLI, "--follow", "--wsjtx", "--output-dir", "out",
              static_cast<char*>(nullptr));
      } else {
        execl(ADIF2TABULON_CLI, ADIF2TABULON_CLI, "--follow", "--wsjtx", "--output-dir", "out",
              log.c_str(), static_cast<char*>(nullptr));
      }
      _exit(127);
    }
  }
  ~Follower() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Sends `signal` and returns the exit status, or -1 when it did not exit by itself.
  int Stop(int signal = SIGINT) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Empty until the follower's process has made the file, which it does once started.
  std::string Errors() const {
    return fs::exists(errorFile_) ? ReadBytes(errorFile_) : std::string();
  }
  std::string Output() const {
    return fs::exists(outputFile_) ? ReadBytes(outputFile_) : std::string();
  }

 private:
  fs::path errorFile_;
  fs::path outputFile_;
  pid_t pid_ = -1;
};
#endif

// How long a test waits for what the follower does before it fails: a limit only a follower that
// never gets there reaches, since a busy machine (other builds, sanitizers, Wine) may keep it
// waiting for many seconds. Waiting stops as soon as the follower gets there.
constexpr std::chrono::seconds kPatience(120);

// Waits until `reached` holds, for at most kPatience; false when it never did.
template <typename Condition>
bool WaitUntil(Condition reached) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!reached()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// Waits until the CSV log has `lines` lines.
bool WaitForLines(const fs::path& csv, std::size_t lines) {
  return WaitUntil([&] { return LinesIn(csv) == lines; });
}

void ExpectNoTemporaryFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "Tabulon_local_log Q2BBB.csv" || name == "Q2BBB WSJTX.LOG") << name;
  }
}

// The logs a plain conversion of `log` writes, in `into`.
void ConvertPlainly(const fs::path& log, const fs::path& into) {
  fs::create_directory(into);
  const auto result = testing::RunProcess(
      ADIF2TABULON_CLI, {"--wsjtx", "--output-dir", testing::Utf8(into), testing::Utf8(log)}, into);
  ASSERT_EQ(result.exitCode, 0) << result.err;
}

TEST(Follow, KeepsUpWithAnotherProcessAppendingAndEndsCleanlyOnCtrlC) {
  TemporaryFolder folder;
  fs::create_directory(folder.Path() / "out");
  const fs::path log = folder.Path() / "wsjtx_log.adi";
  Follower follower(folder.Path(), "wsjtx_log.adi");
  // The log appears only once the follower has looked for it and said it waits.
  ASSERT_TRUE(WaitUntil([&] {
    return follower.Errors().find("waiting for the file to appear") != std::string::npos;
  })) << follower.Errors();
  // Appended in pieces that cut records anywhere, for about three seconds.
  std::string bytes = "WSJT-X ADIF Export<eoh>\r\n";
  constexpr int kContacts = 60;
  for (int i = 0; i < kContacts; ++i) bytes += Contact(i);
  std::mt19937 random(17);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t piece = std::min<std::size_t>(bytes.size() - at, 20 + random() % 300);
    Append(log, bytes.substr(at, piece));
    at += piece;
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 100));
  }
  const fs::path out = folder.Path() / "out";
  ASSERT_TRUE(WaitForLines(out / "Tabulon_local_log Q2BBB.csv", kContacts)) << follower.Errors();
  ConvertPlainly(log, folder.Path() / "plain");
  for (const char* name : {"Tabulon_local_log Q2BBB.csv", "Q2BBB WSJTX.LOG"}) {
    EXPECT_EQ(ReadBytes(out / name), ReadBytes(folder.Path() / "plain" / name)) << name;
  }
  const std::string errors = follower.Errors();
  EXPECT_EQ(errors.find("adif2tabulon-cli: wsjtx_log.adi: waiting for the file to appear"), 0u)
      << errors;
  EXPECT_EQ(errors.find("waiting", errors.find("waiting") + 1), std::string::npos) << errors;

  const int status = follower.Stop();
#ifdef _WIN32
  if (status == -1) {
    GTEST_SKIP() << "Ctrl+Break did not reach the follower (Wine gives it to no process started "
                    "without a console); following itself was checked";
  }
#endif
  EXPECT_EQ(status, 0) << follower.Errors();
  ExpectNoTemporaryFile(out);
}

// As a conversion does, a write that fails names the log that could not be written, and the CSV
// log, in place before it, is printed.
TEST(Follow, AWsjtxLogThatCannotBeWrittenIsNamedAndTheCsvLogPrinted) {
  TemporaryFolder folder;
  const fs::path out = folder.Path() / "out";
  fs::create_directories(out / "Q2BBB WSJTX.LOG");  // a folder stands in its place
  const fs::path log = folder.Path() / "wsjtx_log.adi";
  Append(log, "WSJT-X ADIF Export<eoh>\r\n" + Contact(1));
  Follower follower(folder.Path(), "wsjtx_log.adi");
  const std::string named = testing::Utf8(fs::path("out") / "Q2BBB WSJTX.LOG");
  ASSERT_TRUE(WaitUntil([&] { return follower.Errors().find(named) != std::string::npos; }))
      << follower.Errors();
  // Its messages name no other log (on Windows the paths printed share their file).
  std::istringstream errors(follower.Errors());
  for (std::string line; std::getline(errors, line);) {
    if (line.starts_with("adif2tabulon-cli: ")) {
      EXPECT_EQ(line.find("Tabulon_local_log"), std::string::npos) << line;
    }
  }
  ASSERT_TRUE(WaitUntil([&] {
    return follower.Output().find(testing::Utf8(fs::path("out") / "Tabulon_local_log Q2BBB.csv") +
                                  '\n') != std::string::npos;
  })) << follower.Output();
  EXPECT_EQ(LinesIn(out / "Tabulon_local_log Q2BBB.csv"), 1u);
}

TEST(Follow, ASignalDuringAWriteEndsAfterItWithNothingHalfWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX signals";
#else
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    TemporaryFolder folder;
    const fs::path out = folder.Path() / "out";
    fs::create_directory(out);
    const fs::path log = folder.Path() / "log.adi";
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += Contact(i);
    Append(log, bytes);
    Follower follower(folder.Path(), "log.adi");
    // The first look converts and writes the whole log; stop it while it does.
    while (!fs::exists(out) || fs::is_empty(out)) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(follower.Stop(signal), 0);
    ExpectNoTemporaryFile(out);
    ConvertPlainly(log, folder.Path() / "plain");
    EXPECT_EQ(ReadBytes(out / "Tabulon_local_log Q2BBB.csv"),
              ReadBytes(folder.Path() / "plain" / "Tabulon_local_log Q2BBB.csv"));
  }
#endif
}

// Where WSJT-X keeps its log, by what the environment says.
TEST(WsjtxLog, LiesInTheUsersDataFolder) {
#ifdef _WIN32
  SetVariable("LOCALAPPDATA", R"(C:\Users\Operator\AppData\Local)");
  EXPECT_EQ(WsjtxLogPath(), R"(C:\Users\Operator\AppData\Local\WSJT-X\wsjtx_log.adi)");
#else
  const std::optional<std::string> home = std::getenv("HOME");
  const std::optional<std::string> dataHome =
      std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME"))
                                   : std::nullopt;
  SetVariable("HOME", "/home/operator");
  const struct {
    std::optional<std::string> dataHome;
    std::string log;
  } cases[] = {
      {std::nullopt, "/home/operator/.local/share/WSJT-X/wsjtx_log.adi"},
      {"/data", "/data/WSJT-X/wsjtx_log.adi"},
      // Relative paths there are ignored.
      {"data", "/home/operator/.local/share/WSJT-X/wsjtx_log.adi"},
  };
  for (const auto& each : cases) {
    SetVariable("XDG_DATA_HOME", each.dataHome);
    EXPECT_EQ(WsjtxLogPath(), each.log) << each.dataHome.value_or("(not set)");
  }
  SetVariable("HOME", home);
  SetVariable("XDG_DATA_HOME", dataHome);
#endif
}

TEST(Follow, WithoutAFileFollowsWsjtxOwnLog) {
  TemporaryFolder folder;
  fs::create_directory(folder.Path() / "out");
  fs::create_directories(folder.Path() / "data" / "WSJT-X");
  const fs::path log = folder.Path() / "data" / "WSJT-X" / "wsjtx_log.adi";
  Append(log, "WSJT-X ADIF Export<eoh>\r\n" + Contact(1));
#ifdef _WIN32
  const char* variable = "LOCALAPPDATA";
#else
  const char* variable = "XDG_DATA_HOME";
#endif
  const char* before = std::getenv(variable);
  const std::optional<std::string> kept =
      before ? std::optional<std::string>(before) : std::nullopt;
  SetVariable(variable, testing::Utf8(folder.Path() / "data"));
  Follower follower(folder.Path(), "");
  SetVariable(variable, kept);
  const fs::path csv = folder.Path() / "out" / "Tabulon_local_log Q2BBB.csv";
  ASSERT_TRUE(WaitForLines(csv, 1)) << follower.Errors();
  Append(log, Contact(2));
  ASSERT_TRUE(WaitForLines(csv, 2)) << follower.Errors();
}

}  // namespace
}  // namespace adif2tabulon
