#pragma once

#include <string>

#include "reading/adif_reader.h"
#include "state/run_state.h"
#include "window/status_line.h"
#include "window/window_controls.h"

namespace adif2tabulon {

// Converts the log at `path` into `state` (LogConversion) on a thread of its own, with the
// "WSJT-X format" option as it stands, while the window shows what the conversion shows as it
// comes: the records in the record box, in slices, and the paths in the path boxes, answering
// the system meanwhile, and in `status` how far the box has come. `recordsShown` says whether the
// box shows any record. A log that fails leaves the box empty. Returns what the log gave; throws
// what the conversion failed with.
LoadSummary ConvertShowingRecords(const std::string& path, RunState& state,
                                  WindowControls& controls, StatusLine& status, bool& recordsShown);

}  // namespace adif2tabulon
