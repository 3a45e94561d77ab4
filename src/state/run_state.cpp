#include "state/run_state.h"

#include <filesystem>

namespace adif2tabulon {

RunState RunState::Create() { return Create(std::filesystem::current_path().string()); }

RunState RunState::Create(const std::string& folder) {
  RunState state;
  state.WorkFolder = folder + '/';
  return state;
}

}  // namespace adif2tabulon
