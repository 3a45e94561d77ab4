// A failure, and a kill, at each call the command line makes to the system while it converts a
// log over earlier ones. The conversion is traced once to list its calls; then, for each call
// after the input was opened, it runs again with strace making just that call fail, or killing
// the program as it makes it. The loader's calls before are not the program's.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/process.h"
#include "support/temporary_folder.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZED
#endif
#endif

namespace adif2tabulon {
namespace {

#ifdef __linux__

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunProcess;
using testing::TemporaryFolder;
using Files = std::map<std::string, std::string>;

const char* const kStrace = "/usr/bin/strace";
// The C library's rename() and unlink() make the calls of those names where the processor has
// them (x86-64), and their *at forms where it has only those (arm64): both are traced.
const char* const kCalls =
    "openat,write,fsync,fdatasync,rename,renameat,renameat2,close,ftruncate,unlink,unlinkat";
const char* const kCsv = "Tabulon_local_log Q2BBB.csv";
const char* const kWsjtx = "Q2BBB WSJTX.LOG";

// One call of the traced run.
struct Call {
  std::string name;
  int ordinal = 0;  // among the run's calls of this name, from 1, as strace counts them
  std::string line;
  // Whether it concerns the output folder or a file in it; a failure of any other call (the
  // input's close, a message to standard error) may pass unnoticed, as it costs no contact.
  bool output = false;
  bool closesFolder = false;  // the output folder opened to flush its names, already flushed
  bool afterCsv = false;      // made once the CSV log was in its place
  bool afterWsjtx = false;    // made once the WSJT-X log was in its place
};

// `count` contacts, each at a second of its own (a contact repeated is kept once).
std::string Contacts(int count) {
  std::string log = "<EOH>\n";
  for (int i = 0; i < count; ++i) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", i / 3600 % 24, i / 60 % 60, i % 60);
    log += "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <TIME_ON:6>" + std::string(time) +
           " <STATION_CALLSIGN:5>Q2BBB\n";
  }
  return log;
}

Files Snapshot(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

class StepFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef SANITIZED
    GTEST_SKIP() << "a sanitizer's run-time makes calls of its own, not the same from run to run, "
                    "so the k-th call would not be the same call each time";
#endif
    if (!fs::exists(kStrace)) GTEST_SKIP() << "strace is not installed";
    if (RunProcess(kStrace, {"-qq", "-o", "/dev/null", "--", "/bin/true"}, folder.Path())
            .exitCode != 0) {
      GTEST_SKIP() << "strace cannot trace programs here";
    }
    // The C library reads /proc/sys/vm/overcommit_memory the first time a thread's memory arena
    // shrinks, which happens at a moment the threads decide: with one arena the calls the
    // program makes, and so what the k-th call of a kind is, are the same in every run.
    setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=1", 1);
  }

  fs::path Out() const { return folder.Path() / "out"; }

  void WriteEarlierLogs() const {
    fs::remove_all(Out());
    fs::create_directory(Out());
    std::ofstream(Out() / kCsv, std::ios::binary) << earlier.at(kCsv);
    std::ofstream(Out() / kWsjtx, std::ios::binary) << earlier.at(kWsjtx);
  }

  testing::ProcessResult Convert(const std::vector<std::string>& straceOptions) const {
    std::vector<std::string> arguments = {"-qq",  "-y", "-s",
                                          "4096", "-e", std::string("trace=") + kCalls};
    arguments.insert(arguments.end(), straceOptions.begin(), straceOptions.end());
    arguments.insert(arguments.end(),
                     {"--", ADIF2TABULON_CLI, "--wsjtx", "--output-dir", Out().string(), input});
    return RunProcess(kStrace, arguments, folder.Path());
  }

  // Converts once without a fault: the complete new logs, and the calls that make them.
  std::vector<Call> TraceConversion() {
    WriteEarlierLogs();
    const fs::path trace = traceFolder.Path() / "trace";
    const auto result = Convert({"-o", trace.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    converted = Snapshot(Out());
    EXPECT_EQ(converted.size(), 2u);
    EXPECT_NE(converted[kCsv], earlier.at(kCsv));
    EXPECT_NE(converted[kWsjtx], earlier.at(kWsjtx));

    const std::string out = Out().string();
    const std::regex shape(R"(^(\w+)\((.*)\) += (-?\d+).*$)");
    std::map<std::string, int> seen;
    std::vector<Call> calls;
    bool inputOpen = false;
    bool csvPlaced = false;
    bool wsjtxPlaced = false;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
      std::smatch parts;
      if (!std::regex_match(line, parts, shape)) continue;
      Call call{parts[1], ++seen[parts[1]], line};
      const std::string arguments = parts[2];
      if (!inputOpen) {
        inputOpen = call.name == "openat" && arguments.find('"' + input + '"') != std::string::npos;
        if (!inputOpen) continue;
      }
      // A write's own bytes may name the output folder too; only the file written to counts.
      const std::string_view files =
          call.name == "write" ? std::string_view(arguments).substr(0, arguments.find(", "))
                               : std::string_view(arguments);
      call.output = files.find(out) != std::string::npos;
      call.closesFolder = call.name == "close" && arguments.ends_with('<' + out + '>');
      call.afterCsv = csvPlaced;
      call.afterWsjtx = wsjtxPlaced;
      // The log's name with its closing quote is the new name; the temporary name runs on past it.
      if (call.name.starts_with("rename")) {
        csvPlaced = csvPlaced || arguments.find(std::string(kCsv) + '"') != std::string::npos;
        wsjtxPlaced = wsjtxPlaced || arguments.find(std::string(kWsjtx) + '"') != std::string::npos;
      }
      calls.push_back(call);
    }
    EXPECT_TRUE(inputOpen) << "the trace shows the input opened";
    EXPECT_TRUE(csvPlaced && wsjtxPlaced) << "the trace shows both logs put in place";
    return calls;
  }

  // Each log is its earlier bytes or the complete new log; `leftover` temporary files of the
  // program's own naming may stand beside them.
  void ExpectWholeLogs(const Call& call, int leftover) const {
    const Files now = Snapshot(Out());
    int temporary = 0;
    for (const auto& [name, bytes] : now) {
      if (name == kCsv || name == kWsjtx) {
        EXPECT_TRUE(bytes == earlier.at(name) || bytes == converted.at(name))
            << name << " is neither the earlier nor the new log at " << call.line;
        continue;
      }
      ++temporary;
      EXPECT_TRUE(std::regex_match(name, std::regex(".*\\.(csv|LOG)\\.tmp-[0-9a-f]{8}")))
          << "a file not the program's own: " << name << " at " << call.line;
    }
    EXPECT_LE(temporary, leftover) << "temporary files left at " << call.line;
    EXPECT_TRUE(now.count(kCsv) && now.count(kWsjtx)) << "a log went missing at " << call.line;
  }

  void ExpectFailureHandled(const Call& call, const testing::ProcessResult& result) const {
    const Files now = Snapshot(Out());
    if (!call.output || call.closesFolder) {
      // Nothing written is at stake: the conversion may carry on to its end.
      if (result.exitCode == 0) {
        EXPECT_TRUE(now == converted) << "not the new logs after " << call.line;
        return;
      }
    }
    EXPECT_EQ(result.exitCode, 1) << call.line << '\n' << result.err;
    EXPECT_TRUE(std::regex_search(
        result.err, std::regex("^adif2tabulon-cli: .*(I/O error 5\\.|Disk full\\.|Cannot create "
                               "file \".*\"\\. Input/output error\\.)\n$")))
        << call.line << '\n'
        << result.err;
    ExpectWholeLogs(call, 0);
    // A log already in its place when the call failed is the new one; any other, the earlier.
    if (now.count(kCsv)) {
      EXPECT_TRUE(now.at(kCsv) == (call.afterCsv ? converted : earlier).at(kCsv))
          << kCsv << " at " << call.line;
    }
    if (now.count(kWsjtx)) {
      EXPECT_TRUE(now.at(kWsjtx) == (call.afterWsjtx ? converted : earlier).at(kWsjtx))
          << kWsjtx << " at " << call.line;
    }
  }

  // Makes each call fail, and then kills the program at each, one run each.
  void FailAndKillAtEveryStep(int contacts) {
    input = folder.Write("log.adi", Contacts(contacts));
    const std::vector<Call> calls = TraceConversion();
    ASSERT_FALSE(HasFailure());
    int failures = 0;
    int unnoticed = 0;
    for (const Call& call : calls) {
      const std::string when = ":when=" + std::to_string(call.ordinal);
      const std::string error = call.name == "write" ? "ENOSPC" : "EIO";
      WriteEarlierLogs();
      const auto failed =
          Convert({"-o", "/dev/null", "-e", "inject=" + call.name + ":error=" + error + when});
      ExpectFailureHandled(call, failed);
      (failed.exitCode == 0 ? unnoticed : failures) += 1;

      WriteEarlierLogs();
      const auto killed =
          Convert({"-o", "/dev/null", "-e", "inject=" + call.name + ":signal=SIGKILL" + when});
      EXPECT_EQ(killed.exitCode, 128 + SIGKILL) << call.line;
      ExpectWholeLogs(call, 1);
    }
    std::printf("%d calls after the input was opened: %d failed runs, %d carried on, %zu kills\n",
                static_cast<int>(calls.size()), failures, unnoticed, calls.size());
  }

  TemporaryFolder folder;
  TemporaryFolder traceFolder;
  std::string input;
  const Files earlier = {{kCsv, "2020-01-01,,,,Q0OLD,,,,,,,,Q2BBB,,,,\r\n"},
                         {kWsjtx, "2020-01-01,,,,Q0OLD,,,,,,,,\r\n"}};
  Files converted;
};

TEST_F(StepFaultTest, ASmallLog) { FailAndKillAtEveryStep(3); }

// Each log takes several writes, and the log is read in several pieces.
TEST_F(StepFaultTest, ALogOfSeveralWrites) { FailAndKillAtEveryStep(30000); }

#else

TEST(StepFaultTest, NeedsLinux) { GTEST_SKIP() << "injects faults with strace, which is Linux's"; }

#endif

}  // namespace
}  // namespace adif2tabulon
