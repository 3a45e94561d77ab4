/*
 * Puts the outcome of a conversion, or of a look at a followed log, on standard error, each
 * message led by the program's name, and leaves the paths to PrintedPaths.
 */
#include "cli/messages.h"

#include "cli/options.h"
#include "converting/conversion_report.h"

namespace adif2tabulon::cli {

void ReportWhatItGave(std::string_view name, const LoadSummary& summary) {
  std::cerr << kProgram << ": " << WhatItGave(name, summary) << '\n';
  if (GaveNoContacts(summary)) {
    std::cerr << kProgram << ": warning: " << NoContactsFrom(name) << '\n';
  }
  for (const std::string& warning : summary.warnings) {
    std::cerr << kProgram << ": warning: " << warning << '\n';
  }
  // An empty string means there is nothing more to warn of.
  if (const std::string more = MoreDoubts(name, summary); !more.empty()) {
    std::cerr << kProgram << ": warning: " << more << '\n';
  }
}

void ReportFailure(const ConversionFailure& failure, PrintedPaths& paths) {
  if (failure.CsvLogWritten()) paths.PrintCsvPath();
  std::cerr << kProgram << ": " << failure.AboutLog() << '\n';
}

void ReportFollowNews(const FollowNews& news, PrintedPaths& paths) {
  // Print stays silent when the paths are those it printed last, so repeated contacts do not
  // repeat them.
  if (news.kind == FollowNews::Kind::kNewContacts) paths.Print();
  if (news.csvLogWritten) paths.PrintCsvPath();
  std::cerr << kProgram << ": " << news.told << '\n';
}

}  // namespace adif2tabulon::cli
