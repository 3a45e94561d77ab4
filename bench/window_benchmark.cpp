// How long the window takes to convert a large log, the record box showing every record, next to
// the command-line converter on the same log.
//
//   build/bench/window_benchmark
//
// BM_WindowConversion presses "Select  and convert ADI file" on Qt's offscreen platform with the
// dialog answered at once, and lets the window repaint. In the same iteration it runs
// `adif2tabulon-cli --wsjtx` on the same log, and fills a bare QPlainTextEdit with the lines of
// the CSV log that wrote, in one call: the record box's own cost, which no converter can lower.
// x_cli_and_fill is the window's time as a multiple of those two together, x_cli as a multiple
// of the command line alone, and us_per_record shows whether the cost grows linearly.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_support.h"
#include "chosen_log.h"
#include "window/display_text.h"
#include "window_qt/Unit1.h"
#include "window_qt/dialogs.h"

namespace {

using namespace adif2tabulon;
using namespace adif2tabulon::bench;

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

// The CSV log the command line wrote last, one record a line, decoded as the window decodes it.
QString WrittenRecords() {
  std::ifstream csv(BenchFolder() / "out" / "Tabulon_local_log Q2BBB.csv", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(csv), std::istreambuf_iterator<char>()};
  QString lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    if (!lines.isEmpty()) lines += '\n';
    lines += ToQString(ForDisplay(std::string_view(bytes).substr(start, end - start)));
    start = end + 2;
  }
  return lines;
}

// Fills a bare record box of the window's size with `lines` in one call and lets it repaint.
double BareFillSeconds(const QString& lines) {
  QPlainTextEdit box;
  box.resize(401, 217);
  box.show();
  QApplication::processEvents();
  const auto start = std::chrono::steady_clock::now();
  box.setPlainText(lines);
  QApplication::processEvents();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WindowConversion(benchmark::State& state) {
  const auto& log = LogOf(state.range(0));
  double cliRatio = 0;
  double cliAndFillRatio = 0;
  double fill = 0;
  for (auto _ : state) {
    const double window = WindowSeconds(log);
    const CliRun cli = RunCli(log);
    const double fillSeconds = BareFillSeconds(WrittenRecords());
    state.SetIterationTime(window);
    cliRatio += window / cli.seconds;
    cliAndFillRatio += window / (cli.seconds + fillSeconds);
    fill += fillSeconds;
  }
  state.counters["x_cli"] = cliRatio / state.iterations();
  state.counters["x_cli_and_fill"] = cliAndFillRatio / state.iterations();
  state.counters["fill_ms"] = 1000 * fill / state.iterations();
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
