// The Windows window on a large log: each way of filling the record box, and the whole
// conversion beside the command-line converter.
//
//   bench/window_win32_benchmark.sh [CONTACTS]   (runs this under Wine; 100000 by default)
//   window_win32_benchmark.exe CLI.exe [CONTACTS] (on Windows)
//
// Each fill gets the records as the window does, in the reader's batches with CR LF line
// breaks, and must leave every record in the box: the line count and the last line are checked.
// "window" presses "Select  and convert ADI file" with the dialog answered at once and lets the
// window paint; "cli" is `adif2tabulon-cli.exe --wsjtx` on the same log.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chosen_log.h"
#include "generated_log.h"
#include "reading/adif_reader.h"
#include "state/run_state.h"
#include "window/record_feed.h"
#include "window_win32/Unit1.h"
#include "writing/held_logs.h"

namespace {

using namespace adif2tabulon;
using Batches = std::vector<std::wstring>;
using Clock = std::chrono::steady_clock;

// Each measurement keeps the fastest of this many runs, so a run slowed by other work on the
// machine does not count.
constexpr int kRuns = 3;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads the whole log into a run that holds its records, then drains the feed. Reading is over
// before a fill starts, so the fills are timed on their own.
Batches RecordBatches(const std::filesystem::path& log) {
  RunState state = RunState::Create(std::make_unique<HeldLogs>());
  RecordFeed feed(u"\r\n");
  LoadAdifFile(log.string(), state, feed);
  feed.Finish();
  Batches batches;
  // wchar_t has 16 bits on Windows, so the UTF-16 units are copied one for one.
  while (auto shown = feed.Next())
    batches.emplace_back(shown->records.begin(), shown->records.end());
  return batches;
}

// Setting an empty selection behind the last character makes EM_REPLACESEL insert there instead of
// replacing text. The FALSE keeps the insertion out of the undo buffer.
void AppendAtEnd(HWND memo, const std::wstring& text) {
  const LRESULT end = GetWindowTextLengthW(memo);
  SendMessageW(memo, EM_SETSEL, end, end);
  SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

// Joining the batches is part of the measured time, as the box needs one string that ends in a
// null.
void OneSetText(HWND memo, const Batches& batches) {
  std::wstring all;
  for (const auto& batch : batches) all += batch;
  SetWindowTextW(memo, all.c_str());
}

void ReplaceSelPerBatch(HWND memo, const Batches& batches) {
  for (const auto& batch : batches) AppendAtEnd(memo, batch);
}

void ReplaceSelPerBatchRedrawOff(HWND memo, const Batches& batches) {
  SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
  ReplaceSelPerBatch(memo, batches);
  SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
  // With redraw off the box has painted nothing, and turning it on again does not make up for
  // that. RDW_UPDATENOW paints before the call returns, so the painting is timed too.
  RedrawWindow(memo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
}

void ReplaceSelPerRecordRedrawOff(HWND memo, const Batches& batches) {
  SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
  for (const auto& batch : batches) {
    for (std::size_t start = 0; start < batch.size();) {
      // The search starts two characters on, to pass over the line break that a piece may begin
      // with. After the last break find gives npos, which min turns into the batch's size, so the
      // rest goes in and the loop ends.
      const std::size_t next = std::min(batch.find(L'\n', start + 2), batch.size());
      AppendAtEnd(memo, batch.substr(start, next - start));
      start = next;
    }
  }
  SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(memo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
}

// Needs at least one batch. Breaks stand between records and not after the last one, so three
// records must give three lines.
bool ShowsEveryRecord(HWND memo, const Batches& batches, std::size_t contacts) {
  const auto lines = static_cast<std::size_t>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  const std::wstring& lastBatch = batches.back();
  // When the batch holds no break, rfind gives npos, and npos + 1 is 0: the whole batch is the
  // last record.
  const std::wstring lastRecord = lastBatch.substr(lastBatch.rfind(L'\n') + 1);
  // EM_GETLINE reads the buffer's capacity from its first WORD. The 8 spare characters leave room
  // for that WORD and let a line that is too long show up as different.
  std::wstring lastLine(lastRecord.size() + 8, L'\0');
  *reinterpret_cast<WORD*>(lastLine.data()) = static_cast<WORD>(lastLine.size());
  const auto got =
      SendMessageW(memo, EM_GETLINE, lines - 1, reinterpret_cast<LPARAM>(lastLine.data()));
  // EM_GETLINE adds no terminating null; the count it returns is what tells where the line ends.
  lastLine.resize(static_cast<std::size_t>(got));
  return lines == contacts && lastLine == lastRecord;
}

// Runs one fill kRuns times on the same box and prints a row with the best time. One incomplete
// run is enough to mark the row.
void MeasureFill(const char* name, const std::function<void(HWND, const Batches&)>& fill,
                 const TForm1& form, const Batches& batches, std::size_t contacts) {
  double best = 1e9;
  bool complete = true;
  for (int run = 0; run < kRuns; ++run) {
    // The box is emptied before the clock starts, so that clearing the text of the run before is
    // not counted.
    SetWindowTextW(form.Memo1, L"");
    UpdateWindow(form.Handle);
    const auto start = Clock::now();
    fill(form.Memo1, batches);
    // Paints what the fill left invalid while the clock still runs; otherwise a fill that puts its
    // painting off would look faster.
    UpdateWindow(form.Memo1);
    best = std::min(best, SecondsSince(start));
    complete = complete && ShowsEveryRecord(form.Memo1, batches, contacts);
  }
  std::printf("%-40s %8.3f s  %s\n", name, best,
              complete ? "every record shown" : "RECORDS MISSING");
  std::fflush(stdout);
}

// Ends the benchmark with status 1 at the first error, as nobody is there to answer a message box.
class FailOnError : public ErrorBox {
 public:
  void Show(std::u16string_view, std::u16string_view text) override {
    std::fwprintf(stderr, L"conversion failed: %ls\n",
                  std::wstring(text.begin(), text.end()).c_str());
    std::exit(1);
  }
};

// Every run gets a new window, shown and painted before the clock starts. No message loop runs
// here, so activation, click and painting are called directly.
double WindowSeconds(const std::filesystem::path& log) {
  TForm1 form(std::make_unique<bench::ChosenLog>(log.string()), std::make_unique<FailOnError>());
  ShowWindow(form.Handle, SW_SHOW);
  form.FormActivate();
  UpdateWindow(form.Handle);
  const auto start = Clock::now();
  form.Button1Click();
  UpdateWindow(form.Handle);
  return SecondsSince(start);
}

// The time runs from before the process is created until it has ended, so program start-up is
// included.
double CliSeconds(const std::wstring& cli, const std::filesystem::path& log,
                  const std::filesystem::path& out) {
  // The quotes keep paths with spaces together as one argument.
  std::wstring command = L"\"" + cli + L"\" --wsjtx --output-dir \"" + out.wstring() + L"\" \"" +
                         log.wstring() + L"\"";
  // The paths it prints would only clutter the table.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // The handle must be inheritable, and CreateProcessW must be told to pass handles on, or the
  // converter could not write to it. Standard error stays the benchmark's own, so failures are
  // still seen.
  HANDLE nothing =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = nothing;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(nothing);
  if (!started) {
    std::fprintf(stderr, "cannot start the command-line converter\n");
    std::exit(1);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  const double seconds = SecondsSince(start);
  // Starts as a failure, so that an exit code that cannot be read is not taken for success.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (code != 0) {
    std::fprintf(stderr, "the command-line converter failed\n");
    std::exit(1);
  }
  return seconds;
}

// The count in the name lets the full log and the small one lie in the same folder, such as
// log-100000.adi and log-500.adi.
std::filesystem::path LogOf(const std::filesystem::path& folder, std::size_t contacts) {
  auto log = folder / ("log-" + std::to_string(contacts) + ".adi");
  bench::WriteGeneratedLog(log, contacts);
  return log;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_win32_benchmark CLI.exe [CONTACTS]\n");
    return 2;
  }
  const std::wstring cli = argv[1];
  const std::size_t contacts = argc > 2 ? std::stoul(argv[2]) : 100000;
  // The process id keeps benchmarks that run at the same time out of each other's folders.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("adif2tabulon-bench-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder / "window");
  std::filesystem::create_directories(folder / "cli");
  const auto log = LogOf(folder, contacts);

  std::printf("Filling the record box with %zu records (best of %d):\n", contacts, kRuns);
  {
    const Batches batches = RecordBatches(log);
    TForm1 form;
    ShowWindow(form.Handle, SW_SHOW);
    MeasureFill("one WM_SETTEXT", OneSetText, form, batches, contacts);
    // As the window logic hands them over.
    std::vector<std::u16string> feed;
    // Converted ahead of the measurement, so that the change of character type is not charged to
    // the window's own fill.
    for (const auto& batch : batches) feed.emplace_back(batch.begin(), batch.end());
    auto windowsOwnFill = [&form, &feed](HWND, const Batches&) {
      form.ClearRecordBox();
      for (const auto& batch : feed) form.AppendToRecordBox(batch);
      form.RecordBoxFilled();
    };
    MeasureFill("the window's own, a batch at a time", windowsOwnFill, form, batches, contacts);
    MeasureFill("EM_REPLACESEL per batch, redraw off", ReplaceSelPerBatchRedrawOff, form, batches,
                contacts);
    MeasureFill("EM_REPLACESEL per batch, redraw on", ReplaceSelPerBatch, form, batches, contacts);
    // Record by record grows with the square of the records: measured on a two-hundredth.
    const std::size_t few = std::max<std::size_t>(contacts / 200, 1);
    // 100000 contacts give 500 here, which at quadratic cost takes about 1/40000 of the time. The
    // minimum of 1 leaves a record to check when there are fewer than 200 contacts.
    const Batches fewBatches = RecordBatches(LogOf(folder, few));
    MeasureFill(("EM_REPLACESEL per record, redraw off (" + std::to_string(few) + ")").c_str(),
                ReplaceSelPerRecordRedrawOff, form, fewBatches, few);
  }

  std::printf("\nConverting %zu contacts (best of %d):\n", contacts, kRuns);
  double window = 1e9;
  double command = 1e9;
  // The two programs take turns, so a slow spell of the machine is likely to touch both.
  for (int run = 0; run < kRuns; ++run) {
    // The window is given no output folder, unlike the command line, so the current folder is set
    // to a scratch one first.
    std::filesystem::current_path(folder / "window");
    window = std::min(window, WindowSeconds(log));
    command = std::min(command, CliSeconds(cli, log, folder / "cli"));
  }
  std::printf("%-40s %8.3f s\n%-40s %8.3f s\n%-40s %8.2f\n", "window", window,
              "adif2tabulon-cli --wsjtx", command, "window / cli", window / command);
  // Windows does not delete a folder that is a process's current one, so the benchmark steps out
  // of it first.
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
  return 0;
}
