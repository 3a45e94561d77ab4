// How fast the real adif2tabulon-cli converts large logs, next to a plain read of the same file.
//
//   build/bench/conversion_benchmark
//
// BM_PlainRead reads the log and splits it into lines, writing nothing. BM_Conversion runs
// `adif2tabulon-cli --wsjtx` on it; its counters give the peak memory of that process
// (peak_rss_MB), the input's size (input_MB), and the conversion time as a multiple of the plain
// read measured in the same iteration (x_plain_read).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path& BenchFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("adif2tabulon-bench-" + std::to_string(getpid()));
    fs::create_directories(path / "out");
    return path;
  }();
  return folder;
}

std::string Field(const char* name, const std::string& value) {
  std::string field = "<";
  field += name;
  field += ':';
  field += std::to_string(value.size());
  field += '>';
  field += value;
  field += ' ';
  return field;
}

// One contact of about 300 bytes, as a digital-mode logger writes it on one line.
std::string Contact(std::size_t index) {
  const std::string call = "Q" + std::to_string(index % 10) + "A" + std::to_string(index % 9973);
  const std::string report = (index % 2 ? "+" : "-") + std::to_string(10 + index % 20);
  const std::string time = std::to_string(100000 + index % 135959);
  return Field("CALL", call) + Field("GRIDSQUARE", "FN" + std::to_string(10 + index % 89)) +
         Field("MODE", "FT8") + Field("RST_SENT", report) + Field("RST_RCVD", "-11") +
         Field("QSO_DATE", "20230407") + Field("TIME_ON", time) +
         Field("QSO_DATE_OFF", "20230407") + Field("TIME_OFF", time) + Field("BAND", "10m") +
         Field("FREQ", "28.076249") + Field("STATION_CALLSIGN", "Q2BBB") +
         Field("MY_GRIDSQUARE", "CN85QN") + Field("TX_PWR", "50") +
         Field("COMMENT", "FT8  Sent: " + report + "  Rcvd: -11") +
         Field("MY_RIG", "Transceiver 100") + Field("MY_ANTENNA", "Vertical") + "<EOR>";
}

const fs::path& LogOf(std::size_t contacts) {
  static std::map<std::size_t, fs::path> logs;
  auto [entry, added] = logs.try_emplace(contacts);
  if (added) {
    entry->second = BenchFolder() / ("log-" + std::to_string(contacts) + ".adi");
    std::ofstream log(entry->second, std::ios::binary);
    log << "Benchmark log\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>bench <EOH>\n";
    for (std::size_t i = 0; i < contacts; ++i) log << Contact(i) << '\n';
  }
  return entry->second;
}

double MegaBytes(std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }

double PlainReadSeconds(const fs::path& log) {
  const auto start = Clock::now();
  std::ifstream input(log, std::ios::binary);
  std::size_t lines = 0;
  for (std::string line; std::getline(input, line);) ++lines;
  benchmark::DoNotOptimize(lines);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Run {
  double seconds;
  double peakMegaBytes;
};

Run RunConversion(const fs::path& log) {
  const std::string out = (BenchFolder() / "out").string();
  const auto start = Clock::now();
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
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0};
  return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void BM_PlainRead(benchmark::State& state) {
  const fs::path& log = LogOf(state.range(0));
  for (auto _ : state) state.SetIterationTime(PlainReadSeconds(log));
  state.SetBytesProcessed(state.iterations() * fs::file_size(log));
}

void BM_Conversion(benchmark::State& state) {
  const fs::path& log = LogOf(state.range(0));
  double peak = 0;
  double ratio = 0;
  for (auto _ : state) {
    const double plain = PlainReadSeconds(log);
    const Run run = RunConversion(log);
    if (run.seconds < 0) {
      state.SkipWithError("adif2tabulon-cli failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMegaBytes);
    ratio += run.seconds / plain;
  }
  state.SetBytesProcessed(state.iterations() * fs::file_size(log));
  state.counters["input_MB"] = MegaBytes(fs::file_size(log));
  state.counters["peak_rss_MB"] = peak;
  state.counters["x_plain_read"] = ratio / state.iterations();
}

BENCHMARK(BM_PlainRead)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Conversion)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(BenchFolder());
}
