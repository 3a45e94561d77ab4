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
//
// BM_WindowFollowing starts the window with --follow on a log of 20,000 contacts, then appends
// contacts to it one after another, each once the one before is in the record box. A timer
// every few milliseconds notes the longest the window's thread went without running it:
// start_longest_ms while the log as it stood is converted, written and shown,
// append_longest_ms while the appended contacts are taken (each read, converted and both logs
// written on the follower's thread, then shown).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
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

// The longest the window's thread went without running a timer due every few milliseconds.
class LongestHold {
 public:
  LongestHold() {
    QObject::connect(&probe_, &QTimer::timeout,
                     [this] { longest_ = std::max(longest_, since_.restart()); });
    probe_.setTimerType(Qt::PreciseTimer);
    probe_.start(2);
    since_.start();
  }
  // In milliseconds, since the last call.
  qint64 Take() { return std::exchange(longest_, 0); }

 private:
  QTimer probe_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
};

// Runs the window's event loop until `done`.
void RunUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::string AppendedContact(int number) {
  const std::string call = "Q9Z" + std::to_string(1000 + number);
  return "<CALL:7>" + call + " <QSO_DATE:8>20230408 <TIME_ON:4>1200 <MODE:3>FT8 " +
         "<STATION_CALLSIGN:5>Q2BBB <EOR>\n";
}

void BM_WindowFollowing(benchmark::State& state) {
  constexpr int kAppended = 10;
  const auto contacts = static_cast<int>(state.range(0));
  const std::filesystem::path followed = BenchFolder() / "followed.adi";
  qint64 startLongest = 0;
  qint64 appendLongest = 0;
  for (auto _ : state) {
    std::filesystem::copy_file(LogOf(contacts), followed,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(BenchFolder() / "out");
    std::filesystem::create_directory(BenchFolder() / "out");
    QDir::setCurrent(QString::fromStdString((BenchFolder() / "out").string()));
    const auto start = std::chrono::steady_clock::now();
    TForm1 form(nullptr, std::make_unique<FailOnError>());
    form.StartWith({QStringLiteral("--follow"), QString::fromStdString(followed.string())});
    form.show();
    form.activateWindow();
    LongestHold hold;
    const auto shown = [&](int records) {
      return form.Memo1->document()->blockCount() == records && !form.Memo1->document()->isEmpty();
    };
    RunUntil([&] { return shown(contacts); });
    startLongest = std::max(startLongest, hold.Take());
    for (int number = 1; number <= kAppended; ++number) {
      std::ofstream(followed, std::ios::binary | std::ios::app) << AppendedContact(number);
      RunUntil([&] { return shown(contacts + number); });
    }
    appendLongest = std::max(appendLongest, hold.Take());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["start_longest_ms"] = static_cast<double>(startLongest);
  state.counters["append_longest_ms"] = static_cast<double>(appendLongest);
}

BENCHMARK(BM_WindowFollowing)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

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
