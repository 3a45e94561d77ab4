/*
 * Makes the benchmarks' input logs once each in a folder of this process, runs the converter on
 * them as a child process, and times a plain read, split and write loop to compare it with. RunCli
 * fills the "out" subfolder, OutputShares turns the file sizes found there into shares of the
 * input, and the streaming reference writes those shares of each line. The folder path and the
 * maps of generated logs are static and outlive the files, so RemoveBenchFolder has to come last.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "generated_log.h"

namespace adif2tabulon::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunk = 1 << 20;

double CpuSeconds(const rusage& usage) {
  auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Check(bool done, const char* what) {
  if (!done) throw std::runtime_error(std::string("streaming reference: ") + what);
}

// A file written through a 1 MiB buffer under a temporary name, then renamed over `target`.
class BufferedOutput {
 public:
  BufferedOutput(fs::path target, bool durable)
      : target_(std::move(target)),
        durable_(durable),
        temporary_(target_.string() + ".tmp"),
        buffer_(std::make_unique_for_overwrite<char[]>(kChunk)),
        file_(open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {
    Check(file_ >= 0, "create");
  }

  // Flushes first when the line and its two end bytes would not fit behind what is held. A flush
  // frees the whole buffer but no more, so `size` + 2 must not exceed kChunk.
  void WriteLine(const char* bytes, std::size_t size) {
    if (used_ + size + 2 > kChunk) Flush();
    std::memcpy(buffer_.get() + used_, bytes, size);
    std::memcpy(buffer_.get() + used_ + size, "\r\n", 2);
    used_ += size + 2;
  }

  // The order matters: the bytes must reach the disk before the rename makes them visible under
  // the target's name, and the rename itself is only durable once the folder that records it is
  // flushed.
  void Commit() {
    Flush();
    if (durable_) Check(fsync(file_) == 0, "fsync");
    Check(close(file_) == 0, "close");
    Check(std::rename(temporary_.c_str(), target_.c_str()) == 0, "rename");
    if (durable_) {
      const int folder = open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
      Check(folder >= 0 && fsync(folder) == 0 && close(folder) == 0, "fsync folder");
    }
  }

 private:
  // A write that takes fewer bytes than asked counts as a failure and is not resumed.
  void Flush() {
    Check(write(file_, buffer_.get(), used_) == static_cast<ssize_t>(used_), "write");
    used_ = 0;
  }

  // Members are initialised in this order: temporary_ is built from target_, and file_ is opened
  // under temporary_.
  fs::path target_;
  bool durable_;
  std::string temporary_;
  std::unique_ptr<char[]> buffer_;
  int file_;
  std::size_t used_ = 0;
};

// Waits until a generated log is on the disk, so that its writing out does not slow the first
// runs timed, which flush their own logs to the disk.
void PutOnDisk(const fs::path& file) {
  const int opened = open(file.c_str(), O_RDONLY);
  if (opened < 0 || fsync(opened) != 0 || close(opened) != 0) {
    throw std::runtime_error("cannot flush " + file.string());
  }
}

}  // namespace

double StreamingReferenceSeconds(const fs::path& log, double csvShare, double wsjtxShare,
                                 bool durable) {
  return StreamingReferenceSeconds(log, csvShare, wsjtxShare, durable, BenchFolder());
}

double StreamingReferenceSeconds(const fs::path& log, double csvShare, double wsjtxShare,
                                 bool durable, const fs::path& folder) {
  const auto start = std::chrono::steady_clock::now();
  const int input = open(log.c_str(), O_RDONLY);
  Check(input >= 0, "open");
  BufferedOutput csv(folder / "reference.csv", durable);
  BufferedOutput wsjtx(folder / "reference.log", durable);
  // Room for a carried-over piece of up to kChunk bytes plus a full read of kChunk behind it.
  const auto buffer = std::make_unique_for_overwrite<char[]>(2 * kChunk);
  std::size_t held = 0;  // the unfinished last line of the previous chunk, moved to the front
  for (;;) {
    const ssize_t got = read(input, buffer.get() + held, kChunk);
    Check(got >= 0, "read");
    const char* const end = buffer.get() + held + got;
    const char* line = buffer.get();
    while (const void* found = std::memchr(line, '\n', end - line)) {
      const char* lineEnd = static_cast<const char*>(found);
      const auto length = static_cast<double>(lineEnd - line);
      // The fraction is cut off: a 301-byte line at a share of 0.5 gives 150 bytes, plus the line
      // end WriteLine adds.
      csv.WriteLine(line, static_cast<std::size_t>(length * csvShare));
      wsjtx.WriteLine(line, static_cast<std::size_t>(length * wsjtxShare));
      line = lineEnd + 1;
    }
    held = end - line;
    Check(held <= kChunk, "a line longer than 1 MiB");
    // memmove, because a tail longer than the lines before it overlaps its new place at the front.
    std::memmove(buffer.get(), line, held);
    if (got == 0) break;
  }
  close(input);
  csv.Commit();
  wsjtx.Commit();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double StreamingReferenceProcessSeconds(const fs::path& log, double csvShare, double wsjtxShare,
                                        bool durable) {
  const auto start = std::chrono::steady_clock::now();
  // BenchFolder() has to be called before this fork: its name holds the process id, so a child
  // calling it first would make a folder of its own. Taking the log from LogOf ensures that.
  const pid_t child = fork();
  if (child == 0) {
    try {
      StreamingReferenceSeconds(log, csvShare, wsjtxShare, durable);
    } catch (...) {
      _exit(1);
    }
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ProcessCpuSeconds() {
  rusage usage{};
  // RUSAGE_SELF leaves out child processes, so converter runs do not count in the difference of
  // two calls.
  getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
}

std::pair<double, double> OutputShares(const fs::path& log) {
  std::uintmax_t csvBytes = 0;
  std::uintmax_t wsjtxBytes = 0;
  // A share stays 0 when no file matches, and with several matches the last one visited counts. A
  // 12 MB CSV log from a 30 MB input gives 0.4.
  for (const auto& entry : fs::directory_iterator(BenchFolder() / "out")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("Tabulon_local_log ")) csvBytes = entry.file_size();
    if (name.ends_with(" WSJTX.LOG")) wsjtxBytes = entry.file_size();
  }
  const auto input = static_cast<double>(fs::file_size(log));
  return {static_cast<double>(csvBytes) / input, static_cast<double>(wsjtxBytes) / input};
}

const std::filesystem::path& BenchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("adif2tabulon-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path / "out");
    return path;
  }();
  return folder;
}

const std::filesystem::path& LogOf(std::size_t contacts) {
  static std::map<std::size_t, std::filesystem::path> logs;
  // try_emplace adds an empty path only for a size not seen before, so the file is generated on
  // the first call alone. References into a std::map survive later insertions, so the returned one
  // stays valid.
  auto [entry, added] = logs.try_emplace(contacts);
  if (added) {
    entry->second = BenchFolder() / ("log-" + std::to_string(contacts) + ".adi");
    WriteGeneratedLog(entry->second, contacts);
    PutOnDisk(entry->second);
  }
  return entry->second;
}

const std::filesystem::path& AdxLogOf(std::size_t contacts) {
  static std::map<std::size_t, std::filesystem::path> logs;
  auto [entry, added] = logs.try_emplace(contacts);
  if (added) {
    entry->second = BenchFolder() / ("log-" + std::to_string(contacts) + ".adx");
    WriteGeneratedAdxLog(entry->second, contacts);
    PutOnDisk(entry->second);
  }
  return entry->second;
}

const std::filesystem::path& HostileLogOf(Hostile kind, std::size_t megabytes) {
  static std::map<std::pair<Hostile, std::size_t>, std::filesystem::path> logs;
  auto [entry, added] = logs.try_emplace({kind, megabytes});
  if (!added) return entry->second;
  const std::size_t bytes = megabytes * 1000 * 1000;
  // Starts as a plausible contact but never gets an <EOR> or a line break, whatever the kind. The
  // filling may pass `bytes` by up to one piece less a byte, which the reserve below allows for.
  std::string text = "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <STATION_CALLSIGN:5>Q2BBB ";
  const std::string_view piece = kind == Hostile::kOneLongLine         ? "x"
                                 : kind == Hostile::kManyTagsOnOneLine ? "<CALL:1>x "
                                                                       : "<";
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  entry->second = BenchFolder() / ("hostile-" + std::to_string(static_cast<int>(kind)) + "-" +
                                   std::to_string(megabytes) + ".adi");
  std::ofstream(entry->second, std::ios::binary).write(text.data(), text.size());
  PutOnDisk(entry->second);
  return entry->second;
}

CliRun RunCli(const std::filesystem::path& log) {
  const std::string out = (BenchFolder() / "out").string();
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // The paths it prints and its per-file summary would only clutter the benchmark's table.
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) {
      _exit(126);
    }
    // Returns only when the program could not be started; the exit code 127 then makes the run
    // count as failed.
    execl(ADIF2TABULON_CLI, ADIF2TABULON_CLI, "--wsjtx", "--output-dir", out.c_str(), log.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, while RUSAGE_CHILDREN would give the highest peak
  // of all children so far. Linux counts ru_maxrss in KiB, hence the division by 1024 below.
  wait4(child, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0, 0};
  return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0, CpuSeconds(usage)};
}

void RemoveBenchFolder() { std::filesystem::remove_all(BenchFolder()); }

}  // namespace adif2tabulon::bench
