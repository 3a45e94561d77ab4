// What following a growing log costs: a look that finds nothing new, and one new contact taken
// from a log of 100,000 and written to both logs.
//
//   build/bench/follow_benchmark

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_support.h"
#include "following/log_follower.h"
#include "writing/held_logs.h"

namespace {

namespace fs = std::filesystem;
using namespace adif2tabulon;

// Discards both paths, so that the follower has something to report to at no cost in the timings.
class RememberedPaths : public LogPaths {
 public:
  void SetCsvPath(const std::string&) override {}
  void SetWsjtxPath(const std::string&) override {}
};

// A copy of the generated log, for appending to.
fs::path FollowedLog(std::size_t contacts) {
  // Overwriting drops the contacts an earlier run appended, so each run starts from the same log.
  const fs::path copy = bench::BenchFolder() / "followed.adi";
  fs::copy_file(bench::LogOf(contacts), copy, fs::copy_options::overwrite_existing);
  return copy;
}

std::string NewContact(std::size_t number) {
  // The number makes each call sign, and so each contact, a new one; the length is computed
  // because it grows with the number: 12 gives <CALL:5>Q9N12.
  const std::string call = "Q9N" + std::to_string(number);
  return "<CALL:" + std::to_string(call.size()) + ">" + call +
         " <QSO_DATE:8>20240102 <TIME_ON:6>120000 <MODE:3>FT8 <STATION_CALLSIGN:5>Q2BBB <EOR>\n";
}

void BM_FollowIdleLook(benchmark::State& state) {
  const fs::path log = FollowedLog(state.range(0));
  RunState run =
      RunState::Create((bench::BenchFolder() / "out").string(), std::make_unique<HeldLogs>());
  RememberedPaths window;
  LogFollower follower(log.string(), "followed.adi", run, window);
  // Takes the contacts already in the log before timing starts, leaving the loop with looks at an
  // unchanged file.
  follower.Look(true);
  for (auto _ : state) benchmark::DoNotOptimize(follower.Look(true));
}

void BM_FollowOneNewContact(benchmark::State& state) {
  const fs::path log = FollowedLog(state.range(0));
  RunState run =
      RunState::Create((bench::BenchFolder() / "out").string(), std::make_unique<HeldLogs>());
  RememberedPaths window;
  LogFollower follower(log.string(), "followed.adi", run, window);
  follower.Look(true);
  std::size_t number = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Appending is not part of what is timed. The temporary stream closes at the end of this
    // statement, so the whole contact is in the file before the follower looks.
    std::ofstream(log, std::ios::binary | std::ios::app) << NewContact(number++);
    state.ResumeTiming();
    const FollowStep step = follower.Look(true);
    // Without this check, a look that missed the contact would pass as a very fast one.
    if (step.newContacts != 1u) state.SkipWithError("the new contact was not taken");
  }
}

BENCHMARK(BM_FollowIdleLook)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FollowOneNewContact)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  adif2tabulon::bench::RemoveBenchFolder();
}
