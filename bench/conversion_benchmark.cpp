// How fast the real adif2tabulon-cli converts large logs, next to a plain read of the same file.
//
//   build/bench/conversion_benchmark
//
// BM_PlainRead reads the log and splits it into lines, writing nothing. BM_Conversion runs
// `adif2tabulon-cli --wsjtx` on it; its counters give the peak memory of that process
// (peak_rss_MB), the input's size (input_MB), and the conversion time as a multiple of a plain
// read timed in the same iteration (x_plain_read). BM_HostileInput feeds it growing inputs no
// logger writes (kind 0: one long line, 1: a line of tags, 2: only "<") and shows time and memory
// per MB staying flat.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace adif2tabulon::bench;
using Clock = std::chrono::steady_clock;

double MegaBytes(std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }

double PlainReadSeconds(const fs::path& log) {
  const auto start = Clock::now();
  std::ifstream input(log, std::ios::binary);
  std::size_t lines = 0;
  for (std::string line; std::getline(input, line);) ++lines;
  benchmark::DoNotOptimize(lines);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PlainRead(benchmark::State& state) {
  const fs::path& log = LogOf(state.range(0));
  for (auto _ : state) state.SetIterationTime(PlainReadSeconds(log));
  state.SetBytesProcessed(state.iterations() * fs::file_size(log));
}

// Runs the converter on `log` once per iteration, timing each run and calling `afterRun` with its
// seconds; records the peak memory of the runs. False when the converter failed.
template <typename AfterRun>
bool TimeCliRuns(benchmark::State& state, const fs::path& log, AfterRun afterRun) {
  double peak = 0;
  for (auto _ : state) {
    const CliRun run = RunCli(log);
    if (run.seconds < 0) {
      state.SkipWithError("adif2tabulon-cli failed");
      return false;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMegaBytes);
    afterRun(run.seconds);
  }
  state.counters["peak_rss_MB"] = peak;
  return true;
}

void BM_Conversion(benchmark::State& state) {
  const fs::path& log = LogOf(state.range(0));
  double ratio = 0;
  // The plain read is timed right after each run, on the same warm file.
  if (!TimeCliRuns(state, log, [&](double seconds) { ratio += seconds / PlainReadSeconds(log); })) {
    return;
  }
  state.SetBytesProcessed(state.iterations() * fs::file_size(log));
  state.counters["input_MB"] = MegaBytes(fs::file_size(log));
  state.counters["x_plain_read"] = ratio / state.iterations();
}

// Time and memory per MB stay flat as hostile inputs grow: nothing is worse than linear.
void BM_HostileInput(benchmark::State& state) {
  const auto& log = HostileLogOf(static_cast<Hostile>(state.range(0)), state.range(1));
  double total = 0;
  if (!TimeCliRuns(state, log, [&](double seconds) { total += seconds; })) return;
  state.counters["ms_per_MB"] = 1000 * total / state.iterations() / state.range(1);
}

BENCHMARK(BM_PlainRead)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Conversion)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_HostileInput)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct({{0, 1, 2}, {8, 32, 128}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveBenchFolder();
}
