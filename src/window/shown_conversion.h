#pragma once

#include <string>

#include "state/run_state.h"
#include "window/window_controls.h"

namespace adif2tabulon {

// Converts the log at `path` into `state` (LogConversion) on a thread of its own, with the
// "WSJT-X format" option as it stands, while the window shows what the conversion shows as it
// comes: the records in the record box, in slices, and the paths in the path boxes, answering
// the system meanwhile. `recordsShown` says whether the box shows any record. A log that fails
// leaves the box empty. Throws what the conversion failed with.
void ConvertShowingRecords(const std::string& path, RunState& state, WindowControls& controls,
                           bool& recordsShown);

}  // namespace adif2tabulon
