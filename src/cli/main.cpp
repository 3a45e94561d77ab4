// adif2tabulon-cli: converts ADIF logs as the window does, for scripts and batch use.

#include <exception>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_start.h"
#include "conversion/errors.h"
#include "logfiles/adif_reader.h"
#include "logfiles/output_writers.h"
#include "state/run_state.h"

namespace {

using namespace adif2tabulon;

constexpr std::string_view kVersion = "1.0.0";
constexpr std::string_view kUsage =
    "Usage: adif2tabulon-cli [--wsjtx] [--output-dir DIR] FILE...\n"
    "Converts ADIF logs (.adi) into a CSV log for the Tabulon log program.\n"
    "The FILEs are converted one after another into one run, as if each were chosen in the\n"
    "window; then \"Tabulon_local_log CALLSIGN.csv\" is written into DIR (default: the current\n"
    "folder), and with --wsjtx also \"CALLSIGN WSJTX.LOG\". Each path written is printed.\n"
    "\n"
    "  --wsjtx            also write the WSJT-X format log\n"
    "  --output-dir DIR   write the logs into DIR\n"
    "  --help             show this text\n"
    "  --version          show the version\n";

// The command line has no record box; it only remembers what the path boxes would show.
class CommandLineWindow : public RecordBox, public OutputWindow {
 public:
  explicit CommandLineWindow(bool wsjtx) : wsjtx_(wsjtx) {}

  void ClearRecords() override {}
  void AppendRecords(std::span<const std::string>) override {}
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
  if (options.files.empty()) throw UsageError{"no FILE given"};
  return options;
}

int Convert(const Options& options) {
  CommandLineWindow window(options.wsjtx);
  try {
    RunState state =
        options.outputFolder ? RunState::Create(*options.outputFolder) : RunState::Create();
    for (const std::string& file : options.files) LoadAdifFile(file, state, window);
    SaveOutputFiles(state, window);
  } catch (const std::exception& error) {
    // The WSJT-X log is only attempted once the CSV log is in place.
    if (window.wsjtxPath) std::cout << *window.csvPath << '\n';
    const auto* own = dynamic_cast<const Error*>(&error);
    std::cerr << (own ? own->DisplayText() : WithFullStop(error.what())) << '\n';
    return 1;
  }
  std::cout << *window.csvPath << '\n';
  if (window.wsjtxPath) std::cout << *window.wsjtxPath << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  adif2tabulon::cli::ProgramStart start(argc, argv);
  const std::span<char*> arguments = start.Arguments();
  for (const std::string_view argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--version") {
      std::cout << "adif2tabulon-cli " << kVersion << '\n';
      return 0;
    }
  }
  try {
    return Convert(ParseOptions(arguments));
  } catch (const UsageError& error) {
    std::cerr << "adif2tabulon-cli: " << error.message << "\n\n" << kUsage;
    return 2;
  }
}
