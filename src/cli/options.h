#pragma once

// The command line's arguments: what it is asked to do, and the text that tells how to ask.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace adif2tabulon::cli {

inline constexpr std::string_view kProgram = "adif2tabulon-cli";
// The FILE that stands for standard input.
inline constexpr std::string_view kStandardInputArgument = "-";

// What --help prints, and a usage error after its message.
extern const std::string_view kUsage;

struct Options {
  bool follow = false;
  bool wsjtx = false;
  std::optional<std::string> outputFolder;
  std::vector<std::string> files;
};

struct UsageError {
  std::string message;
};

// The options and FILEs of `arguments` (those after the program's name). Throws UsageError.
Options ParseOptions(std::span<char*> arguments);

}  // namespace adif2tabulon::cli
