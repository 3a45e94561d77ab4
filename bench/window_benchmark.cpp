// How long the window takes to convert a large log, the record box showing every record, next to
// the command-line converter on the same log.
//
//   build/bench/window_benchmark
//
// BM_WindowConversion presses "Select  and convert ADI file" on Qt's offscreen platform with the
// dialog answered at once, and lets the window repaint; x_cli is that time as a multiple of
// `adif2tabulon-cli --wsjtx` on the same log in the same iteration, and us_per_record shows
// whether the cost grows linearly with the log.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <chrono>

#include "bench_support.h"
#include "window_qt/Unit1.h"
#include "window_qt/dialogs.h"

namespace {

using namespace adif2tabulon;
using namespace adif2tabulon::bench;

class ChosenLog : public OpenDialog {
 public:
  explicit ChosenLog(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> Execute(const std::string&) override { return path_; }

 private:
  std::string path_;
};

class FailOnError : public ErrorBox {
 public:
  void Show(std::u16string_view, std::u16string_view text) override {
    qFatal("conversion failed: %s", qPrintable(ToQString(text)));
  }
};

double WindowSeconds(const std::filesystem::path& log) {
  QDir::setCurrent(QString::fromStdString((BenchFolder() / "out").string()));
  TForm1 form(std::make_unique<ChosenLog>(log.string()), std::make_unique<FailOnError>());
  form.show();
  form.FormActivate();
  QApplication::processEvents();
  const auto start = std::chrono::steady_clock::now();
  form.Button1->click();
  QApplication::processEvents();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WindowConversion(benchmark::State& state) {
  const auto& log = LogOf(state.range(0));
  double ratio = 0;
  for (auto _ : state) {
    const double window = WindowSeconds(log);
    const CliRun cli = RunCli(log);
    state.SetIterationTime(window);
    ratio += window / cli.seconds;
  }
  state.counters["x_cli"] = ratio / state.iterations();
  state.counters["us_per_record"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

BENCHMARK(BM_WindowConversion)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(ToQString(kApplicationTitle));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveBenchFolder();
}
