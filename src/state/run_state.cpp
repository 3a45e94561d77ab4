/*
 * Creates and deep-copies a run's state, so that a copy and its source keep separate records under
 * the same numbers.
 */
#include "state/run_state.h"

#include <utility>

#include "files/files.h"

namespace adif2tabulon {

RunState::RunState(const RunState& other)
    : ConvertedLines(other.ConvertedLines ? other.ConvertedLines->Copy() : nullptr),
      ConvertedLinesIndex(other.ConvertedLinesIndex),
      StationCallsign(other.StationCallsign),
      WorkFolder(other.WorkFolder) {}

RunState& RunState::operator=(const RunState& other) {
  // The copy is complete before anything here changes, so a throw while copying leaves this state
  // intact.
  if (this != &other) *this = RunState(other);
  return *this;
}

RunState RunState::Create(std::unique_ptr<KeptRecords> records) {
  return Create(files::CurrentFolder(), std::move(records));
}

RunState RunState::Create(const std::string& folder, std::unique_ptr<KeptRecords> records) {
  RunState state;
  // The index starts empty, so anything `records` already holds would not be found as a repeat.
  state.ConvertedLines = std::move(records);
  state.WorkFolder = WorkFolderOf(folder);
  return state;
}

std::string RunState::WorkFolderOf(const std::string& folder) {
  return folder + files::kFolderSeparator;
}

}  // namespace adif2tabulon
