#include "bench_support.h"

#include "generated_log.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <fstream>
#include <map>
#include <string>

namespace adif2tabulon::bench {
namespace {

namespace fs = std::filesystem;

}  // namespace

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
  auto [entry, added] = logs.try_emplace(contacts);
  if (added) {
    entry->second = BenchFolder() / ("log-" + std::to_string(contacts) + ".adi");
    WriteGeneratedLog(entry->second, contacts);
  }
  return entry->second;
}

const std::filesystem::path& HostileLogOf(Hostile kind, std::size_t megabytes) {
  static std::map<std::pair<Hostile, std::size_t>, std::filesystem::path> logs;
  auto [entry, added] = logs.try_emplace({kind, megabytes});
  if (!added) return entry->second;
  const std::size_t bytes = megabytes * 1000 * 1000;
  std::string text = "<CALL:5>Q1AAA <QSO_DATE:8>20240102 <STATION_CALLSIGN:5>Q2BBB ";
  const std::string_view piece = kind == Hostile::kOneLongLine         ? "x"
                                 : kind == Hostile::kManyTagsOnOneLine ? "<CALL:1>x "
                                                                       : "<";
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  entry->second = BenchFolder() / ("hostile-" + std::to_string(static_cast<int>(kind)) + "-" +
                                   std::to_string(megabytes) + ".adi");
  std::ofstream(entry->second, std::ios::binary).write(text.data(), text.size());
  return entry->second;
}

CliRun RunCli(const std::filesystem::path& log) {
  const std::string out = (BenchFolder() / "out").string();
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
    execl(ADIF2TABULON_CLI, ADIF2TABULON_CLI, "--wsjtx", "--output-dir", out.c_str(), log.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0};
  return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void RemoveBenchFolder() { std::filesystem::remove_all(BenchFolder()); }

}  // namespace adif2tabulon::bench
