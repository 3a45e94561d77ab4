// adif2tabulon-cli: converts ADIF logs as the window does, for scripts and batch use.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/messages.h"
#include "cli/options.h"
#include "cli/program_start.h"
#include "cli/stop_request.h"
#include "conversion/errors.h"
#include "converting/conversion_report.h"
#include "converting/log_conversion.h"
#include "files/files.h"
#include "files/io_error.h"
#include "following/log_follower.h"
#include "following/wsjtx_log.h"
#include "reading/expat_version.h"
#include "state/run_state.h"
#include "writing/held_logs.h"
#include "writing/streamed_logs.h"

namespace {

using namespace adif2tabulon;
using namespace adif2tabulon::cli;

constexpr std::string_view kVersion = ADIF2TABULON_VERSION;  // the project's, from the build
constexpr std::string_view kStandardInputName = "standard input";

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

// What `conversion` of `files` failed with, naming the file or the log it concerns.
std::string FailureText(const std::exception& error, const LogConversion& conversion,
                        std::span<const std::string> files) {
  const std::string text = ErrorText(error);
  if (!conversion.Saving()) {
    const std::size_t failed = std::min(conversion.LogsRead(), files.size() - 1);
    return DisplayName(files[failed]) + ": " + text;
  }
  const auto* ioError = dynamic_cast<const IoError*>(&error);
  return ioError && !ioError->Path().empty() ? AboutLog(ioError->Path(), text) : text;
}

// Converts `files` into `state` and saves the logs; prints what each file gave, or the failure in
// the command line's words. Says whether it succeeded.
bool ConvertFiles(std::span<const std::string> files, bool wsjtx, RunState& state,
                  PrintedPaths& paths) {
  std::vector<LogSource> logs;
  for (const std::string& file : files) {
    logs.push_back(file == kStandardInputArgument
                       ? LogSource::TextWhenDue(std::string(kStandardInputName), ReadStandardInput)
                       : LogSource::File(file));
  }
  NoRecordBox noRecordBox;
  LogConversion conversion(state, noRecordBox, paths);
  try {
    const ConversionOutcome outcome = conversion.Run(logs, {.wsjtx = wsjtx});
    paths.Print();
    for (std::size_t i = 0; i < files.size(); ++i) {
      ReportWhatItGave(DisplayName(files[i]), outcome.logs[i]);
    }
    return true;
  } catch (const RecordError& error) {
    // It says on which line of which file already.
    std::cerr << kProgram << ": " << ErrorText(error) << '\n';
  } catch (const std::exception& error) {
    // Only the WSJT-X log failed: the CSV log is in place.
    if (conversion.Saving() && paths.CsvWrittenBeforeFailure()) paths.PrintCsvPath();
    std::cerr << kProgram << ": " << FailureText(error, conversion, files) << '\n';
  }
  return false;
}

RunState NewRun(const Options& options, std::unique_ptr<KeptRecords> records) {
  return options.outputFolder ? RunState::Create(*options.outputFolder, std::move(records))
                              : RunState::Create(std::move(records));
}

int Convert(const Options& options) {
  try {
    RunState state = NewRun(options, nullptr);
    // The records go into the CSV log as they are kept, and are not held: a failure anywhere
    // throws the log away unfinished, so that the run is still all or nothing.
    state.ConvertedLines = std::make_unique<StreamedLogs>(state.WorkFolder);
    PrintedPaths paths;
    return ConvertFiles(options.files, options.wsjtx, state, paths) ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << ErrorText(error) << '\n';
    return 1;
  }
}

// Converts the FILEs before the last, then follows the last one until asked to stop.
int Follow(const Options& options) {
  CatchStopRequests();
  PrintedPaths paths;
  std::vector<std::string> files;
  RunState state;
  try {
    files = LogsToFollow(options.files);
    // Saved again after every new contact: the run holds its records.
    state = NewRun(options, std::make_unique<HeldLogs>());
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << ErrorText(error) << '\n';
    return 1;
  }
  const std::span<const std::string> earlier(files.data(), files.size() - 1);
  if (!earlier.empty() && !ConvertFiles(earlier, options.wsjtx, state, paths)) return 1;

  const std::string& followed = files.back();
  LogFollower follower(followed, std::string(files::FileNameOf(followed)), state, paths);
  while (!StopRequested()) {
    const FollowStep step = follower.Look(options.wsjtx);
    if (step.waitingBegan) {
      std::cerr << kProgram << ": " << followed << ": waiting for the file to appear\n";
    }
    if (step.failure) {
      // A log that cannot be written is named, as a conversion names it.
      const bool aboutLog = step.failedWriting && paths.CsvPath();
      std::cerr << kProgram << ": "
                << (aboutLog ? AboutLog(*paths.CsvPath(), *step.failure) : *step.failure) << '\n';
    }
    if (step.newContacts) {
      paths.Print();
      std::cerr << kProgram << ": "
                << NewContactsWritten(followed, *step.newContacts, step.heldBack) << '\n';
    }
    WaitUnlessStopped(kFollowInterval);
  }
  Finished();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramStart start(argc, argv);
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
    std::cerr << kProgram << ": " << error.message << "\n\n" << kUsage;
    return 2;
  }
}
