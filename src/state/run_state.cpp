#include "state/run_state.h"

#include "files/files.h"

namespace adif2tabulon {

RunState RunState::Create() { return Create(files::CurrentFolder()); }

RunState RunState::Create(const std::string& folder) {
  RunState state;
  state.WorkFolder = folder + files::kFolderSeparator;
  return state;
}

}  // namespace adif2tabulon
