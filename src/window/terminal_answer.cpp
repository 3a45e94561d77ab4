#include "window/terminal_answer.h"

#include "reading/expat_version.h"

namespace adif2tabulon {
namespace {

// The usage, for --help.
constexpr char kWindowUsage[] =
    "Usage: adif2tabulon [LOG...]\n"
    "       adif2tabulon --follow [LOG...]\n"
    "Opens the window; each LOG given is converted as if it had been dropped on it.\n"
    "With --follow, the LOGs (or WSJT-X's own log) are followed: each contact logged goes\n"
    "into the Tabulon log within a second or two.\n"
    "  --help     shows this text\n"
    "  --version  shows the program's version\n"
    "adif2tabulon-cli converts and follows logs in the same way without a window.\n";

}  // namespace

std::optional<std::string> TerminalAnswer(const std::vector<std::string>& arguments,
                                          std::string_view version) {
  for (const std::string& argument : arguments) {
    // A log may be named after the logs to follow; after "--", every argument is a log.
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") return kWindowUsage;
    if (argument == "--version") {
      return "adif2tabulon " + std::string(version) + '\n' + ExpatVersion() + '\n';
    }
  }
  return std::nullopt;
}

}  // namespace adif2tabulon
