// How fast the real adif2tabulon-cli converts large logs, next to a streaming reference that does
// only the input and output the job needs.
//
//   build/bench/conversion_benchmark
//
// BM_Conversion runs `adif2tabulon-cli --wsjtx` on a generated log; its counters give the peak
// memory of that process (peak_rss_MB), the input's size (input_MB), and the conversion time as a
// multiple of the streaming reference run right after it in the same iteration (x_reference; the
// reference's own time is reference_ms), and its user and system time (cpu_ms) as a multiple of
// the reference's (x_reference_cpu), steadier on a busy machine. The reference reads the log in 1
// MiB chunks, splits its lines with memchr and writes as many bytes as the converter's two logs
// through 1 MiB buffers. x_durable_reference compares with the same reference flushing each file
// to the disk before it takes its name, as the converter must. BM_HostileInput feeds the converter
// growing inputs no logger writes (kind 0: one long line, 1: a line of tags, 2: only "<") and shows
// time and memory per MB staying flat.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace adif2tabulon::bench;

double MegaBytes(std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }

// Runs the converter on `log` once per iteration, timing each run and calling `afterRun` with its
// seconds; records the peak memory of the runs. False when the converter failed.
template <typename AfterRun>
bool TimeCliRuns(benchmark::State& state, const fs::path& log, AfterRun afterRun) {
  double cpu = 0;
  double peak = 0;
  for (auto _ : state) {
    const CliRun run = RunCli(log);
    if (run.seconds < 0) {
      state.SkipWithError("adif2tabulon-cli failed");
      return false;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMegaBytes);
    cpu += run.cpuSeconds;
    afterRun(run);
  }
  state.counters["peak_rss_MB"] = peak;
  state.counters["cpu_ms"] = 1000 * cpu / state.iterations();
  return true;
}

void BM_Conversion(benchmark::State& state) {
  const fs::path& log = LogOf(state.range(0));
  double ratio = 0;
  double cpuRatio = 0;
  double reference = 0;
  double durableRatio = 0;
  // The reference runs right after each conversion, on the same warm file, writing as much.
  const bool converted = TimeCliRuns(state, log, [&](const CliRun& run) {
    const auto [csvShare, wsjtxShare] = OutputShares(log);
    const double cpuBefore = ProcessCpuSeconds();
    const double referenceSeconds = StreamingReferenceSeconds(log, csvShare, wsjtxShare);
    cpuRatio += run.cpuSeconds / (ProcessCpuSeconds() - cpuBefore);
    reference += referenceSeconds;
    ratio += run.seconds / referenceSeconds;
    durableRatio += run.seconds / StreamingReferenceSeconds(log, csvShare, wsjtxShare, true);
  });
  if (!converted) return;
  state.SetBytesProcessed(state.iterations() * fs::file_size(log));
  state.counters["input_MB"] = MegaBytes(fs::file_size(log));
  state.counters["reference_ms"] = 1000 * reference / state.iterations();
  state.counters["x_reference"] = ratio / state.iterations();
  state.counters["x_reference_cpu"] = cpuRatio / state.iterations();
  state.counters["x_durable_reference"] = durableRatio / state.iterations();
}

// The converter and the durable reference each as a whole process, one after the other in each
// iteration, so that both meet the same load on a shared machine; read the median of
// repetitions of x_reference_process.
void BM_ConversionAgainstReferenceProcess(benchmark::State& state) {
  const fs::path& log = LogOf(state.range(0));
  std::vector<double> ratios;
  double reference = 0;
  const bool converted = TimeCliRuns(state, log, [&](const CliRun& run) {
    const auto [csvShare, wsjtxShare] = OutputShares(log);
    const double referenceSeconds =
        StreamingReferenceProcessSeconds(log, csvShare, wsjtxShare, true);
    reference += referenceSeconds;
    ratios.push_back(run.seconds / referenceSeconds);
  });
  if (!converted) return;
  double sum = 0;
  for (const double ratio : ratios) sum += ratio;
  state.counters["reference_ms"] = 1000 * reference / state.iterations();
  state.counters["x_reference_process"] = sum / ratios.size();
}

// Time and memory per MB stay flat as hostile inputs grow: nothing is worse than linear.
void BM_HostileInput(benchmark::State& state) {
  const auto& log = HostileLogOf(static_cast<Hostile>(state.range(0)), state.range(1));
  double total = 0;
  if (!TimeCliRuns(state, log, [&](const CliRun& run) { total += run.seconds; })) return;
  state.counters["ms_per_MB"] = 1000 * total / state.iterations() / state.range(1);
}

BENCHMARK(BM_Conversion)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ConversionAgainstReferenceProcess)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
