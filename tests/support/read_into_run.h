#pragma once

#include <sstream>
#include <string>

#include "reading/adif_reader.h"
#include "reading/record_box.h"
#include "state/run_state.h"

namespace adif2tabulon::testing {

// Reads `adif` into `state` as a conversion reads a log, so that the run holds its records as
// they reach it in use: each contact once, each with the size of its WSJT-X line noted, and the
// station callsign of the last record that has one. Throws as LoadAdifStream does.
inline LoadSummary ReadIntoRun(const std::string& adif, RunState& state) {
  std::istringstream input(adif);
  NoRecordBox box;
  return LoadAdifStream(input, "log.adi", state, box);
}

}  // namespace adif2tabulon::testing
