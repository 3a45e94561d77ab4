#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adif2tabulon::testing {

// The result of running a program to its end.
struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Limits the started program runs under.
struct ProcessLimits {
  // Files it writes may not grow past this many bytes.
  std::optional<unsigned long long> fileSizeBytes;
};

// Runs `program` with `arguments` in `workingFolder`, waiting for it to end.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder,
                         const ProcessLimits& limits = {});

// The same, with `standardInput` as all the program reads on its standard input.
ProcessResult RunProcessReading(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::filesystem::path& workingFolder,
                                std::string_view standardInput);

}  // namespace adif2tabulon::testing
