#pragma once

// What the command line tells: the paths of the logs on standard output, what each log gave and
// what failed on standard error.

#include <cstddef>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "converting/conversion_failure.h"
#include "following/follow_words.h"
#include "reading/adif_reader.h"
#include "writing/log_paths.h"

namespace adif2tabulon::cli {

// The paths of the logs, printed on standard output once the logs are in place: a log that
// could not be made is named in the error instead.
class PrintedPaths : public LogPaths {
 public:
  void SetCsvPath(const std::string& path) override { csv_ = path; }
  void SetWsjtxPath(const std::string& path) override { wsjtx_ = path; }

  // Prints the CSV log's path alone: the WSJT-X log failed.
  void PrintCsvPath() {
    std::cout << *csv_ << '\n';
    std::cout.flush();
    printed_.emplace(csv_, std::nullopt);
  }

  // Prints the paths unless they are those printed last.
  void Print() {
    if (printed_ && csv_ == printed_->first && wsjtx_ == printed_->second) return;
    if (csv_) std::cout << *csv_ << '\n';
    if (wsjtx_) std::cout << *wsjtx_ << '\n';
    std::cout.flush();
    printed_.emplace(csv_, wsjtx_);
  }

 private:
  std::optional<std::string> csv_;
  std::optional<std::string> wsjtx_;
  std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>> printed_;
};

// Tells on standard error what the log `name` gave: how many contacts were kept, were in the log
// already and were skipped, a log that gave none, and dates and times that cannot be real.
void ReportWhatItGave(std::string_view name, const LoadSummary& summary);

// Tells what a conversion failed with, naming the log it concerns; when only the WSJT-X log
// failed, the CSV log's path is printed first, as it is in place.
void ReportFailure(const ConversionFailure& failure, PrintedPaths& paths);

// Tells what a look at a followed log found: the paths of the logs it wrote, and its news.
void ReportFollowNews(const FollowNews& news, PrintedPaths& paths);

}  // namespace adif2tabulon::cli
