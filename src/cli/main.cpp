// adif2tabulon-cli: converts ADIF logs as the window does, for scripts and batch use.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_start.h"
#include "cli/stop_request.h"
#include "conversion/errors.h"
#include "files/files.h"
#include "files/io_error.h"
#include "following/log_follower.h"
#include "following/wsjtx_log.h"
#include "reading/adif_reader.h"
#include "reading/expat_version.h"
#include "state/run_state.h"
#include "writing/output_writers.h"
#include "writing/streamed_logs.h"

namespace {

using namespace adif2tabulon;

constexpr std::string_view kProgram = "adif2tabulon-cli";
constexpr std::string_view kVersion = ADIF2TABULON_VERSION;  // the project's, from the build
constexpr std::string_view kUsage =
    "Usage: adif2tabulon-cli [--follow] [--wsjtx] [--output-dir DIR] FILE...\n"
    "       adif2tabulon-cli --follow [--wsjtx] [--output-dir DIR]\n"
    "Converts ADIF logs (.adi, or ADX XML logs, .adx) into a CSV log for the Tabulon log\n"
    "program.\n"
    "The FILEs are converted one after another into one run, as if each were chosen in the\n"
    "window; then \"Tabulon_local_log CALLSIGN.csv\" is written into DIR (default: the current\n"
    "folder), and with --wsjtx also \"CALLSIGN WSJTX.LOG\". CALLSIGN is the STATION_CALLSIGN\n"
    "(or OPERATOR) of the last contact that has one; without one the names are\n"
    "\"Tabulon_local_log .csv\" and \" WSJTX.LOG\". A FILE of - is read from standard input.\n"
    "\n"
    "A contact is kept once: one the log holds already (from an earlier FILE, or earlier in\n"
    "the same FILE) is not added again.\n"
    "\n"
    "Each path written is printed on standard output. Standard error tells, for each FILE,\n"
    "how many contacts were kept, how many were in the log already and how many records\n"
    "were left out for having no date, with a warning for a FILE that gave no contacts and\n"
    "for dates and times of contacts that cannot be (20240231, 2460), which are written as\n"
    "they stand. The exit status is 0 when the logs were written, 1 after a file or\n"
    "conversion error (nothing is written then, or only the CSV log when the WSJT-X log\n"
    "fails), 2 after a usage error.\n"
    "\n"
    "  --follow           after the other FILEs, follow the last one as a logging program\n"
    "                     adds contacts to it, writing the logs after each new contact,\n"
    "                     until Ctrl+C; it may be missing at first. Without FILE,\n"
    "                     WSJT-X's own log: %LOCALAPPDATA%\\WSJT-X\\wsjtx_log.adi on\n"
    "                     Windows, $XDG_DATA_HOME/WSJT-X/wsjtx_log.adi (by default\n"
    "                     ~/.local/share/WSJT-X/wsjtx_log.adi) on Linux\n"
    "  --wsjtx            also write the WSJT-X format log\n"
    "  --output-dir DIR   write the logs into DIR\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n";
constexpr std::string_view kStandardInputArgument = "-";
constexpr std::string_view kStandardInputName = "standard input";

// The command line has no path boxes; it only remembers what they would show.
class CommandLinePaths : public LogPaths {
 public:
  explicit CommandLinePaths(bool wsjtx) : wsjtx_(wsjtx) {}

  void SetCsvPath(const std::string& path) override { csvPath = path; }
  bool WsjtxFormatTicked() const override { return wsjtx_; }
  void ShowWsjtxPath() override {}
  void SetWsjtxPath(const std::string& path) override { wsjtxPath = path; }

  std::optional<std::string> csvPath;
  std::optional<std::string> wsjtxPath;

 private:
  bool wsjtx_;
};

struct Options {
  bool follow = false;
  bool wsjtx = false;
  std::optional<std::string> outputFolder;
  std::vector<std::string> files;
};

struct UsageError {
  std::string message;
};

Options ParseOptions(std::span<char*> arguments) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || argument.empty() || argument.front() != '-' || argument == "-") {
      options.files.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--follow") {
      options.follow = true;
    } else if (argument == "--wsjtx") {
      options.wsjtx = true;
    } else if (argument == "--output-dir") {
      if (i + 1 == arguments.size()) throw UsageError{"--output-dir needs a folder"};
      options.outputFolder = arguments[++i];
    } else if (argument.starts_with("--output-dir=")) {
      options.outputFolder = argument.substr(argument.find('=') + 1);
    } else {
      throw UsageError{"unknown option " + std::string(argument)};
    }
  }
  if (options.files.empty() && !options.follow) throw UsageError{"no FILE given"};
  if (options.follow && !options.files.empty() && options.files.back() == kStandardInputArgument) {
    throw UsageError{"--follow needs a file to follow, not standard input"};
  }
  return options;
}

// A failure worded for standard error, naming the file it concerns.
struct FileFailure {
  std::string text;
};

// `text` about the log at `path`, led by the path unless the text quotes it already, as the
// error for a log that cannot be created does.
std::string AboutLog(const std::string& path, const std::string& text) {
  if (text.find('"' + path + '"') != std::string::npos) return text;
  return path + ": " + text;
}

std::string DisplayName(std::string_view argument) {
  return std::string(argument == kStandardInputArgument ? kStandardInputName : argument);
}

// Standard input, whole: a long log without end-of-record markers is read a second time from its
// start, and a pipe cannot be read twice.
std::string ReadStandardInput() {
  std::string bytes;
  std::vector<char> buffer(1 << 16);
  errno = 0;
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0) {
    bytes.append(buffer.data(), count);
  }
  if (std::ferror(stdin))
    throw IoErrorFor(files::SystemError::FromCLibrary(errno != 0 ? errno : EIO));
  return bytes;
}

LoadSummary LoadLog(std::string_view argument, RunState& state, RecordBox& recordBox) {
  try {
    if (argument != kStandardInputArgument) {
      return LoadAdifFile(std::string(argument), state, recordBox);
    }
    recordBox.ClearRecords();
    std::istringstream input(ReadStandardInput());
    return LoadAdifStream(input, kStandardInputName, state, recordBox);
  } catch (const RecordError&) {
    throw;  // it says on which line of which file already
  } catch (const std::exception& error) {
    throw FileFailure{DisplayName(argument) + ": " + ErrorText(error)};
  }
}

// Saves the logs with `save`, wording a failure for standard error.
template <typename Save>
void SaveLogs(Save save) {
  try {
    save();
  } catch (const IoError& error) {
    throw FileFailure{error.Path().empty() ? ErrorText(error)
                                           : AboutLog(error.Path(), ErrorText(error))};
  }
}

std::string Counted(std::size_t count, std::string_view thing) {
  return std::to_string(count) + ' ' + std::string(thing) + (count == 1 ? "" : "s");
}

void ReportWhatItGave(std::string_view name, const LoadSummary& summary) {
  std::cerr << kProgram << ": " << name << ": " << Counted(summary.keptRecords, "contact")
            << " kept, " << summary.repeatedRecords << " already in the log, "
            << Counted(summary.undatedRecords, "record") << " skipped for having no date\n";
  if (summary.keptRecords == 0 && summary.repeatedRecords == 0) {
    std::cerr << kProgram << ": warning: " << name << " gave no contacts\n";
  }
  for (const std::string& warning : summary.warnings) {
    std::cerr << kProgram << ": warning: " << warning << '\n';
  }
  if (summary.warningCount > summary.warnings.size()) {
    const std::size_t more = summary.warningCount - summary.warnings.size();
    std::cerr << kProgram << ": warning: " << name << ": " << more << " more "
              << (more == 1 ? "date or time that is" : "dates or times that are") << " not real\n";
  }
}

int Convert(const Options& options) {
  NoRecordBox noRecordBox;
  CommandLinePaths paths(options.wsjtx);
  std::vector<LoadSummary> summaries;
  try {
    RunState state =
        options.outputFolder ? RunState::Create(*options.outputFolder) : RunState::Create();
    // The records go into the CSV log as they are kept, and are not held: a failure anywhere
    // throws the log away unfinished, so that the run is still all or nothing.
    StreamedLogs logs(state.WorkFolder);
    state.Outlet = &logs;
    for (const std::string& file : options.files) {
      summaries.push_back(LoadLog(file, state, noRecordBox));
    }
    SaveLogs([&] { logs.Save(state, paths); });
  } catch (const FileFailure& failure) {
    if (paths.wsjtxPath) std::cout << *paths.csvPath << '\n';
    std::cerr << kProgram << ": " << failure.text << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << ErrorText(error) << '\n';
    return 1;
  }
  std::cout << *paths.csvPath << '\n';
  if (paths.wsjtxPath) std::cout << *paths.wsjtxPath << '\n';
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    ReportWhatItGave(DisplayName(options.files[i]), summaries[i]);
  }
  return 0;
}

// Prints the paths of the logs when they differ from those printed before.
void PrintNewPaths(const CommandLinePaths& paths, std::optional<std::string>& printedCsv,
                   std::optional<std::string>& printedWsjtx) {
  if (paths.csvPath != printedCsv || paths.wsjtxPath != printedWsjtx) {
    if (paths.csvPath) std::cout << *paths.csvPath << '\n';
    if (paths.wsjtxPath) std::cout << *paths.wsjtxPath << '\n';
    std::cout.flush();
    printedCsv = paths.csvPath;
    printedWsjtx = paths.wsjtxPath;
  }
}

// Converts the FILEs before the last, then follows the last one until asked to stop.
int Follow(Options options) {
  cli::CatchStopRequests();
  NoRecordBox noRecordBox;
  CommandLinePaths paths(options.wsjtx);
  std::optional<std::string> printedCsv;
  std::optional<std::string> printedWsjtx;
  RunState state;
  try {
    if (options.files.empty()) options.files.push_back(WsjtxLogPath());
    state = options.outputFolder ? RunState::Create(*options.outputFolder) : RunState::Create();
    const std::span<const std::string> earlier(options.files.data(), options.files.size() - 1);
    for (const std::string& file : earlier) {
      ReportWhatItGave(DisplayName(file), LoadLog(file, state, noRecordBox));
    }
    if (!earlier.empty()) SaveLogs([&] { SaveOutputFiles(state, paths); });
  } catch (const FileFailure& failure) {
    std::cerr << kProgram << ": " << failure.text << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << ErrorText(error) << '\n';
    return 1;
  }
  PrintNewPaths(paths, printedCsv, printedWsjtx);

  const std::string& followed = options.files.back();
  LogFollower follower(followed, std::string(files::FileNameOf(followed)), state, paths);
  constexpr std::chrono::seconds kPollInterval(1);
  while (!cli::StopRequested()) {
    const FollowStep step = follower.Look();
    if (step.waitingBegan) {
      std::cerr << kProgram << ": " << followed << ": waiting for the file to appear\n";
    }
    if (step.failure) {
      // A log that cannot be written is named, as a conversion names it.
      const bool aboutLog = step.failedWriting && paths.csvPath;
      std::cerr << kProgram << ": "
                << (aboutLog ? AboutLog(*paths.csvPath, *step.failure) : *step.failure) << '\n';
    }
    if (step.newContacts) {
      PrintNewPaths(paths, printedCsv, printedWsjtx);
      std::cerr << kProgram << ": " << followed << ": " << Counted(*step.newContacts, "new contact")
                << '\n';
    }
    cli::WaitUnlessStopped(kPollInterval);
  }
  cli::Finished();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  adif2tabulon::cli::ProgramStart start(argc, argv);
  const std::span<char*> arguments = start.Arguments();
  for (const std::string_view argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--version") {
      std::cout << kProgram << ' ' << kVersion << '\n' << ExpatVersion() << '\n';
      return 0;
    }
  }
  try {
    const Options options = ParseOptions(arguments);
    return options.follow ? Follow(options) : Convert(options);
  } catch (const UsageError& error) {
    std::cerr << "adif2tabulon-cli: " << error.message << "\n\n" << kUsage;
    return 2;
  }
}
