// adif2tabulon-cli: converts ADIF logs as the window does, for scripts and batch use.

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
#include "converting/log_conversion.h"
#include "files/files.h"
#include "files/io_error.h"
#include "following/follow_words.h"
#include "following/followed_logs.h"
#include "following/log_follower.h"
#include "following/wsjtx_log.h"
#include "reading/expat_version.h"
#include "record/errors.h"
#include "state/run_state.h"
#include "writing/held_logs.h"
#include "writing/streamed_logs.h"

namespace {

using namespace adif2tabulon;
using namespace adif2tabulon::cli;

constexpr std::string_view kVersion = ADIF2TABULON_VERSION;  // the project's, from the build
constexpr std::string_view kStandardInputName = "standard input";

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

// Converts `files` into `state` and saves the logs; prints what each file gave, or the failure
// naming the file or the log it concerns. Says whether it succeeded.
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
    for (std::size_t i = 0; i < logs.size(); ++i) {
      ReportWhatItGave(logs[i].Name(), outcome.logs[i]);
    }
    return true;
  } catch (const ConversionFailure& failure) {
    ReportFailure(failure, paths);
  }
  return false;
}

// The folder the logs go to: the one named, or the current one, which is not asked for when a
// folder is named (it may be gone).
std::string OutputFolder(const Options& options) {
  return options.outputFolder ? *options.outputFolder : files::CurrentFolder();
}

int Convert(const Options& options) {
  try {
    const std::string folder = OutputFolder(options);
    // The records go into the CSV log as they are kept, and are not held: a failure anywhere
    // throws the log away unfinished, so that the run is still all or nothing.
    RunState state =
        RunState::Create(folder, std::make_unique<StreamedLogs>(RunState::WorkFolderOf(folder)));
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
    state = RunState::Create(OutputFolder(options), std::make_unique<HeldLogs>());
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << ErrorText(error) << '\n';
    return 1;
  }
  const std::span<const std::string> earlier(files.data(), files.size() - 1);
  if (!earlier.empty() && !ConvertFiles(earlier, options.wsjtx, state, paths)) return 1;

  const std::vector<std::string> followed{files.back()};
  FollowedLogs logs(followed, state, paths);
  const FollowWords words(followed);
  while (!StopRequested()) {
    for (const FollowNews& news : words.News(logs.Look(options.wsjtx), TimeOfDayNow())) {
      ReportFollowNews(news, paths);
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
