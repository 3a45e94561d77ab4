#pragma once

#include <memory>
#include <string>
#include <vector>

#include "state/run_state.h"
#include "writing/held_logs.h"

namespace adif2tabulon::testing {

// A fresh run holding its records, as the window's and following's runs do, writing to `folder`.
inline RunState HeldRun(const std::string& folder) {
  return RunState::Create(folder, std::make_unique<HeldLogs>());
}
// The same writing to the process's current folder.
inline RunState HeldRun() { return RunState::Create(std::make_unique<HeldLogs>()); }

// The records a run holds (made by HeldRun).
inline const RecordStore& HeldRecordsOf(const RunState& state) {
  return dynamic_cast<const HeldLogs&>(*state.ConvertedLines).Records();
}

// The records a run keeps as plain strings, for comparing and printing.
inline std::vector<std::string> AsLines(const RunState& state) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < state.RecordCount(); ++i) lines.emplace_back(state.RecordAt(i));
  return lines;
}

}  // namespace adif2tabulon::testing
