#pragma once

// Large generated logs for the benchmarks, made once per size in a temporary folder, and a run
// of the real command-line converter on them.

#include <cstddef>
#include <filesystem>

namespace adif2tabulon::bench {

// A folder that lives while the benchmark runs; its "out" subfolder takes the logs written.
const std::filesystem::path& BenchFolder();

// A log of `contacts` one-line contacts of about 300 bytes each, after a short header.
const std::filesystem::path& LogOf(std::size_t contacts);

// Inputs no logging program writes, which must still cost time and memory in proportion to
// their size.
enum class Hostile { kOneLongLine, kManyTagsOnOneLine, kOnlyOpeningBrackets };

// A file of about `megabytes` MB of the `kind`.
const std::filesystem::path& HostileLogOf(Hostile kind, std::size_t megabytes);

struct CliRun {
  double seconds;  // below 0 when the converter failed
  double peakMegaBytes;
};

// Runs `adif2tabulon-cli --wsjtx` on `log`, writing into BenchFolder()/out.
CliRun RunCli(const std::filesystem::path& log);

// Removes everything the benchmark generated.
void RemoveBenchFolder();

}  // namespace adif2tabulon::bench
