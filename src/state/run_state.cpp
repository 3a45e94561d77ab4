#include "state/run_state.h"

#include "files/files.h"

namespace adif2tabulon {

bool RunState::AddContact(std::string_view record) {
  const bool added = Contacts.Insert(record, RecordIndex::HashOf(record), ConvertedLines.size(),
                                     [this](std::size_t number) { return RecordAt(number); });
  if (added) ConvertedLines.push_back(record);
  return added;
}

RunState RunState::Create() { return Create(files::CurrentFolder()); }

RunState RunState::Create(const std::string& folder) {
  RunState state;
  state.WorkFolder = folder + files::kFolderSeparator;
  return state;
}

}  // namespace adif2tabulon
