#include "state/record_index.h"

#include <utility>

namespace adif2tabulon {

void RecordIndex::ForgetFrom(std::size_t number) {
  if (number >= numbersBelow_) return;
  // Freeing slots would cut the probe runs of records placed after them; refilling the table is
  // rare enough (a file that failed) to cost a pass over it.
  const std::vector<Slot> old(std::move(slots_));
  slots_.assign(old.size(), Slot{0, 0});
  Refill(old, number);
  numbersBelow_ = number;
}

void RecordIndex::Grow() {
  constexpr std::size_t kFirstSize = 1024;
  const std::vector<Slot> old(std::move(slots_));
  slots_.assign(old.empty() ? kFirstSize : 2 * old.size(), Slot{0, 0});
  Refill(old, numbersBelow_);
}

void RecordIndex::Refill(const std::vector<Slot>& from, std::size_t numbersBelow) {
  count_ = 0;
  for (const Slot& slot : from) {
    if (slot.numberAfter == 0 || slot.numberAfter > numbersBelow) continue;
    std::size_t at = HomeOf(slot.hash);
    while (slots_[at].numberAfter != 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
    ++count_;
  }
}

}  // namespace adif2tabulon
