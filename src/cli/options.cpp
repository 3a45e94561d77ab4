/*
 * Turns the argument list into Options in one pass from left to right, then checks that the FILEs
 * and --follow go together. Whatever cannot be accepted is thrown as UsageError, so a caller that
 * gets Options back has at least one FILE or --follow set.
 */
#include "cli/options.h"

namespace adif2tabulon::cli {

// The text must be kept in step with ParseOptions by hand. --help and --version are listed here
// but answered in main before parsing.
const std::string_view kUsage =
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
Options ParseOptions(std::span<char*> arguments) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // After "--" everything is a FILE, so "-- --wsjtx" names a file called --wsjtx. A lone "-" is
    // a FILE too. The test for an empty argument must come before front(), which needs a
    // character.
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
      // Takes the next argument whatever it looks like and steps over it, so it is not read again
      // as an option or FILE. When the option is repeated, the last folder counts.
      options.outputFolder = arguments[++i];
    } else if (argument.starts_with("--output-dir=")) {
      // Cuts at the first "=", so "--output-dir=a=b" names the folder "a=b".
      options.outputFolder = argument.substr(argument.find('=') + 1);
    } else {
      throw UsageError{"unknown option " + std::string(argument)};
    }
  }
  if (options.files.empty() && !options.follow) throw UsageError{"no FILE given"};
  // Only the last FILE is followed, so "--follow - log.adi" is accepted: standard input is
  // converted first. back() needs a FILE, hence the test for none before it.
  if (options.follow && !options.files.empty() && options.files.back() == kStandardInputArgument) {
    throw UsageError{"--follow needs a file to follow, not standard input"};
  }
  return options;
}

}  // namespace adif2tabulon::cli
