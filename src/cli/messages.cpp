#include "cli/messages.h"

#include "cli/options.h"

namespace adif2tabulon::cli {

std::string AboutLog(const std::string& path, const std::string& text) {
  if (text.find('"' + path + '"') != std::string::npos) return text;
  return path + ": " + text;
}

std::string Counted(std::size_t count, std::string_view thing) {
  return std::to_string(count) + ' ' + std::string(thing) + (count == 1 ? "" : "s");
}

void ReportWhatItGave(std::string_view name, const LoadSummary& summary) {
  std::cerr << kProgram << ": " << name << ": " << Counted(summary.keptRecords, "contact")
            << " kept, " << summary.repeatedRecords << " already in the log, "
            << Counted(summary.undatedRecords, "record") << " skipped for having no date\n";
  if (summary.keptRecords == 0 && summary.repeatedRecords == 0) {
    std::cerr << kProgram << ": warning: " << name << " gave no contacts\n";
  }
  for (const std::string& warning : summary.warnings) {
    std::cerr << kProgram << ": warning: " << warning << '\n';
  }
  if (summary.warningCount > summary.warnings.size()) {
    const std::size_t more = summary.warningCount - summary.warnings.size();
    std::cerr << kProgram << ": warning: " << name << ": " << more << " more "
              << (more == 1 ? "date or time that is" : "dates or times that are") << " not real\n";
  }
}

}  // namespace adif2tabulon::cli
