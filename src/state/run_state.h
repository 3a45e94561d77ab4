#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "state/record_index.h"
#include "state/record_outlet.h"
#include "state/record_store.h"

namespace adif2tabulon {

// What one run of the program remembers between conversions. It only grows: every conversion
// appends its kept records, so the CSV log of a run holds the records of all files converted in it.
struct RunState {
  // Every CSV record kept since the state was created, in the order kept. A conversion adds a
  // record only when no equal one is here, so that a log converted twice, or two logs holding
  // the same contacts, give each contact once.
  RecordStore ConvertedLines;
  // The records of ConvertedLines by their text, numbered as there.
  RecordIndex Contacts;
  // The station callsign of the last record that had one; names the output files.
  std::string StationCallsign;
  // The folder the output files go to, ending in a separator.
  std::string WorkFolder;

  // When set, the kept records go there as they are kept, and ConvertedLines stays empty.
  RecordOutlet* Outlet = nullptr;

  // How many records the run keeps.
  std::size_t RecordCount() const { return Outlet ? Outlet->size() : ConvertedLines.size(); }
  // The text of record `number` of those kept, valid until the next call.
  std::string_view RecordAt(std::size_t number) const {
    return Outlet ? Outlet->RecordAt(number) : ConvertedLines[number];
  }

  // A fresh state writing to the process's current folder.
  static RunState Create();
  // A fresh state writing to `folder`; the separator is appended without looking, as the
  // current folder's is.
  static RunState Create(const std::string& folder);
};

}  // namespace adif2tabulon
