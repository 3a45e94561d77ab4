#pragma once

// Large generated logs for the benchmarks, made once per size in a temporary folder, and a run
// of the real command-line converter on them.

#include <cstddef>
#include <filesystem>
#include <utility>

namespace adif2tabulon::bench {

// A folder that lives while the benchmark runs; its "out" subfolder takes the logs written.
const std::filesystem::path& BenchFolder();

// A log of `contacts` one-line contacts of about 300 bytes each, after a short header.
const std::filesystem::path& LogOf(std::size_t contacts);
// The same contacts as an ADX log, generated once per run.
const std::filesystem::path& AdxLogOf(std::size_t contacts);

// Inputs no logging program writes, which must still cost time and memory in proportion to
// their size.
enum class Hostile { kOneLongLine, kManyTagsOnOneLine, kOnlyOpeningBrackets };

// A file of about `megabytes` MB of the `kind`.
const std::filesystem::path& HostileLogOf(Hostile kind, std::size_t megabytes);

struct CliRun {
  double seconds;  // below 0 when the converter failed
  double peakMegaBytes;
  double cpuSeconds;  // user and system time of all its threads
};

// Runs `adif2tabulon-cli --wsjtx` on `log`, writing into BenchFolder()/out.
CliRun RunCli(const std::filesystem::path& log);

// What the converter must do at the least, without converting: reads `log` in 1 MiB chunks,
// finds its lines with memchr and writes a prefix of each line to two files through 1 MiB
// buffers, replacing them as the converter replaces its logs. `csvShare` and `wsjtxShare` are
// the bytes each log gets per byte read, so that it writes about as much as the converter did.
// Returns the seconds taken. When `durable`, each file is also flushed to the disk before it
// takes its name, and the folder after, as the converter does so that no power cut loses a log.
double StreamingReferenceSeconds(const std::filesystem::path& log, double csvShare,
                                 double wsjtxShare, bool durable = false);
// The same, writing its two files into `folder` instead of BenchFolder().
double StreamingReferenceSeconds(const std::filesystem::path& log, double csvShare,
                                 double wsjtxShare, bool durable,
                                 const std::filesystem::path& folder);

// The same reference run as a process of its own, as the converter runs: the seconds from
// starting it to its end, below 0 when it failed.
double StreamingReferenceProcessSeconds(const std::filesystem::path& log, double csvShare,
                                        double wsjtxShare, bool durable);

// The user and system time this process has used so far: on a machine shared with other work,
// a steadier measure of what a run costs than the time it takes.
double ProcessCpuSeconds();

// The bytes the last RunCli wrote into its two logs, per byte of `log`: {CSV, WSJT-X}.
std::pair<double, double> OutputShares(const std::filesystem::path& log);

// Removes everything the benchmark generated.
void RemoveBenchFolder();

}  // namespace adif2tabulon::bench
