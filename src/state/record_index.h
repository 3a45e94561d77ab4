#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace adif2tabulon {

// Which records a run holds already, by their text: record numbers in an open-addressing table
// keyed by a hash of the text, eight bytes a slot, at most half the slots in use. A lookup
// compares texts only when the hashes agree, so a new record costs a probe or two and no look
// at the records kept.
class RecordIndex {
 public:
  using Hash = std::uint32_t;

  static Hash HashOf(std::string_view record) {
    const std::uint64_t full = std::hash<std::string_view>{}(record);
    return static_cast<Hash>(full ^ (full >> 32));
  }

  // Indexes `record` as record `number`, unless an equal record is indexed already: then it
  // indexes nothing and returns false. `recordAt(n)` gives the text of record n indexed earlier.
  template <typename RecordAt>
  bool Insert(std::string_view record, Hash hash, std::size_t number, RecordAt&& recordAt) {
    if (number > kMaxNumber) return true;  // beyond any log a station keeps: not looked for
    if (2 * (count_ + 1) > slots_.size()) Grow();
    std::size_t at = HomeOf(hash);
    for (; slots_[at].numberAfter != 0; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at].hash == hash && recordAt(slots_[at].numberAfter - 1) == record) return false;
    }
    slots_[at] = {static_cast<std::uint32_t>(number + 1), hash};
    ++count_;
    if (number >= numbersBelow_) numbersBelow_ = number + 1;
    return true;
  }

  // Forgets every record numbered `number` or later, as if they had never been indexed.
  void ForgetFrom(std::size_t number);

  std::size_t size() const { return count_; }

  // Asks for the memory a lookup of `hash` starts at, so that looking up many records one after
  // another does not wait for each in turn.
  void Prefetch(Hash hash) const {
#if defined(__GNUC__)
    if (!slots_.empty()) __builtin_prefetch(&slots_[HomeOf(hash)]);
#else
    (void)hash;
#endif
  }

  // The largest record number the index can hold.
  static constexpr std::size_t kMaxNumber = UINT32_MAX - 1;

 private:
  struct Slot {
    std::uint32_t numberAfter;  // the record's number + 1; 0 marks a free slot
    Hash hash;
  };

  std::size_t HomeOf(Hash hash) const {
    return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
  }
  void Grow();
  // Puts back the slots of `from` whose records are numbered below `numbersBelow`.
  void Refill(const std::vector<Slot>& from, std::size_t numbersBelow);

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::size_t numbersBelow_ = 0;  // every number indexed is below it
};

}  // namespace adif2tabulon
