#include "state/record_index.h"

#include <algorithm>
#include <new>
#include <utility>

#include "files/memory.h"
#include "record/text.h"

namespace adif2tabulon {

RecordIndex::RecordIndex(const RecordIndex& other)
    : count_(other.count_),
      numbersBelow_(other.numbersBelow_),
      keyNumbers_(other.keyNumbers_),
      keyOfRecord_(other.keyOfRecord_) {
  if (other.size_ == 0) return;
  slots_.reset(static_cast<Slot*>(std::calloc(other.size_, sizeof(Slot))));
  if (!slots_) throw std::bad_alloc();
  std::copy_n(other.slots_.get(), other.size_, slots_.get());
  size_ = other.size_;
}

RecordIndex& RecordIndex::operator=(const RecordIndex& other) {
  if (this != &other) *this = RecordIndex(other);
  return *this;
}

std::string RecordIndex::KeyOf(std::string_view band, std::string_view submode) {
  if (band.empty() && submode.empty()) return {};
  // The band's size first, so that no band and submode make the key of another pair.
  std::string key = std::to_string(band.size());
  key += ':';
  key += band;
  key += submode;
  std::transform(key.begin(), key.end(), key.begin(), ToUpperAscii);
  return key;
}

RecordIndex::KeyNumber RecordIndex::NumberOf(std::string_view key) {
  if (key.empty()) return 0;
  const auto [entry, added] =
      keyNumbers_.try_emplace(std::string(key), static_cast<KeyNumber>(keyNumbers_.size() + 1));
  return entry->second;
}

void RecordIndex::Reserve(std::size_t records) {
  const std::size_t wanted = 2 * (count_ + records);
  if (wanted > size_) Rebuild(wanted, numbersBelow_);
  if (keyOfRecord_.capacity() < numbersBelow_ + records) {
    keyOfRecord_.reserve(numbersBelow_ + records);
    files::PreferLargePages(keyOfRecord_.data() + keyOfRecord_.size(),
                            (keyOfRecord_.capacity() - keyOfRecord_.size()) * sizeof(KeyNumber));
  }
}

void RecordIndex::ForgetFrom(std::size_t number) {
  if (number >= numbersBelow_) return;
  // Freeing slots would cut the probe runs of records placed after them; refilling the table is
  // rare enough (a file that failed) to cost a pass over it.
  Rebuild(size_, number);
  numbersBelow_ = number;
  if (keyOfRecord_.size() > number) keyOfRecord_.resize(number);
}

void RecordIndex::Grow() {
  constexpr std::size_t kFirstSize = 1024;
  Rebuild(std::max(kFirstSize, 2 * size_), numbersBelow_);
}

void RecordIndex::Rebuild(std::size_t size, std::size_t numbersBelow) {
  Slots table(static_cast<Slot*>(std::calloc(size, sizeof(Slot))));
  if (!table) throw std::bad_alloc();
  // Lookups land anywhere in the table: in small pages, nearly each would wait for its page.
  files::PreferLargePages(table.get(), size * sizeof(Slot));
  const Slots old = std::exchange(slots_, std::move(table));
  const std::size_t oldSize = std::exchange(size_, size);
  count_ = 0;
  for (std::size_t i = 0; i < oldSize; ++i) {
    const Slot& slot = old[i];
    if (slot.numberAfter == 0 || slot.numberAfter > numbersBelow) continue;
    std::size_t at = HomeOf(slot.hash);
    while (slots_[at].numberAfter != 0) at = Next(at);
    slots_[at] = slot;
    ++count_;
  }
}

}  // namespace adif2tabulon
