#include "cli/messages.h"

#include "cli/options.h"
#include "converting/conversion_report.h"

namespace adif2tabulon::cli {

std::string AboutLog(const std::string& path, const std::string& text) {
  if (text.find('"' + path + '"') != std::string::npos) return text;
  return path + ": " + text;
}

void ReportWhatItGave(std::string_view name, const LoadSummary& summary) {
  std::cerr << kProgram << ": " << WhatItGave(name, summary) << '\n';
  if (GaveNoContacts(summary)) {
    std::cerr << kProgram << ": warning: " << NoContactsFrom(name) << '\n';
  }
  for (const std::string& warning : summary.warnings) {
    std::cerr << kProgram << ": warning: " << warning << '\n';
  }
  if (const std::string more = MoreDoubts(name, summary); !more.empty()) {
    std::cerr << kProgram << ": warning: " << more << '\n';
  }
}

}  // namespace adif2tabulon::cli
