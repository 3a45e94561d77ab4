#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "record/byte_words.h"

namespace adif2tabulon {

// Which records a run holds already, by their text and what tells contacts of equal text apart:
// record numbers in an open-addressing table keyed by a hash, eight bytes a slot, at most half
// the slots in use. A lookup compares texts only when the hashes and the contacts' keys agree, so
// a new record costs a probe or two and no look at the records kept.
class RecordIndex {
 public:
  using Hash = std::uint32_t;
  // A contact's key (see KeyOf) as a number of this index; 0 for a contact without band and
  // submode.
  using KeyNumber = std::uint32_t;

  RecordIndex() = default;
  RecordIndex(const RecordIndex& other);
  RecordIndex& operator=(const RecordIndex& other);
  RecordIndex(RecordIndex&& other) noexcept { Swap(other); }
  RecordIndex& operator=(RecordIndex&& other) noexcept {
    RecordIndex(std::move(other)).Swap(*this);
    return *this;
  }

  // What tells apart two contacts whose CSV records are equal, as one text: their band and
  // submode, in capitals, so that "40m" and "40M" are one band; empty when both are absent.
  static std::string KeyOf(std::string_view band, std::string_view submode);

  // Sixteen bytes a step in two lanes, each a multiply and a rotation: a record is hashed where
  // it was just written, and the library's byte-string hash took 4 % of a conversion's
  // instructions. Equal hashes only lead to comparing texts, so a rare collision costs a look.
  static Hash HashOf(std::string_view record) {
    constexpr std::uint64_t kFirst = 0x9e3779b97f4a7c15;
    constexpr std::uint64_t kSecond = 0xc2b2ae3d27d4eb4f;
    const char* at = record.data();
    std::size_t left = record.size();
    std::uint64_t first = kSecond ^ left;
    std::uint64_t second = kFirst;
    const auto mix = [](std::uint64_t lane, std::uint64_t word, std::uint64_t factor, int turn) {
      return std::rotl((lane ^ word) * factor, turn);
    };
    for (; left >= 16; at += 16, left -= 16) {
      first = mix(first, detail::ReadWord(at), kFirst, 29);
      second = mix(second, detail::ReadWord(at + 8), kSecond, 31);
    }
    if (left >= 8) {  // the last eight bytes, which may overlap those hashed
      first = mix(first, detail::ReadWord(at), kFirst, 29);
      second = mix(second, detail::ReadWord(at + left - 8), kSecond, 31);
    } else if (left > 0) {
      std::uint64_t tail = 0;
      std::memcpy(&tail, at, left);
      first = mix(first, tail, kFirst, 29);
    }
    std::uint64_t full = first ^ std::rotl(second, 17);
    full = (full ^ (full >> 32)) * kFirst;
    return static_cast<Hash>(full >> 32);
  }
  // What a contact's key adds to its record's hash: nothing for a contact without one.
  static Hash KeyHashOf(std::string_view key) {
    return key.empty() ? 0 : HashOf(key) * 0x9e3779b1u;
  }
  // The hash of a record whose contact's key hashes to `keyHash` (KeyHashOf).
  static Hash HashOf(std::string_view record, Hash keyHash) { return HashOf(record) ^ keyHash; }

  // The number of `key` in this index, numbering it when it is new.
  KeyNumber NumberOf(std::string_view key);

  // Makes room for `records` more records at once, so that reading a log of about that many
  // rebuilds no table while it reads.
  void Reserve(std::size_t records);

  // Indexes `record`, of the contact keyed `key`, as record `number`, unless an equal record of
  // an equal key is indexed already: then it indexes nothing and returns false. `recordAt(n)`
  // gives the text of record n indexed earlier.
  template <typename RecordAt>
  bool Insert(std::string_view record, Hash hash, KeyNumber key, std::size_t number,
              RecordAt&& recordAt) {
    if (number > kMaxNumber) return true;  // beyond any log a station keeps: not looked for
    if (2 * (count_ + 1) > size_) Grow();
    std::size_t at = HomeOf(hash);
    for (; slots_[at].numberAfter != 0; at = Next(at)) {
      const Slot& slot = slots_[at];
      if (slot.hash == hash && keyOfRecord_[slot.numberAfter - 1] == key &&
          recordAt(slot.numberAfter - 1) == record) {
        return false;
      }
    }
    slots_[at] = {static_cast<std::uint32_t>(number + 1), hash};
    if (number >= keyOfRecord_.size()) keyOfRecord_.resize(number + 1);
    keyOfRecord_[number] = key;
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
    if (size_ != 0) __builtin_prefetch(&slots_[HomeOf(hash)]);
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
  struct FreeSlots {
    void operator()(Slot* table) const noexcept { std::free(table); }
  };
  // Free slots are all zeros, so a table comes from calloc: the system's fresh pages are zeros
  // already, and are not written twice.
  using Slots = std::unique_ptr<Slot[], FreeSlots>;

  std::size_t HomeOf(Hash hash) const {
    return static_cast<std::size_t>((std::uint64_t{hash} * size_) >> 32);
  }
  std::size_t Next(std::size_t at) const { return at + 1 == size_ ? 0 : at + 1; }
  void Swap(RecordIndex& other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(size_, other.size_);
    std::swap(count_, other.count_);
    std::swap(numbersBelow_, other.numbersBelow_);
    std::swap(keyNumbers_, other.keyNumbers_);
    std::swap(keyOfRecord_, other.keyOfRecord_);
  }
  void Grow();
  // A table of `size` slots holding the slots of the present one whose records are numbered
  // below `numbersBelow`.
  void Rebuild(std::size_t size, std::size_t numbersBelow);

  Slots slots_;
  std::size_t size_ = 0;
  std::size_t count_ = 0;
  std::size_t numbersBelow_ = 0;  // every number indexed is below it
  std::unordered_map<std::string, KeyNumber> keyNumbers_;
  // The key of each record indexed, by its number: looked at only when hashes agree, so kept
  // apart from the slots, which stay eight bytes.
  std::vector<KeyNumber> keyOfRecord_;
};

}  // namespace adif2tabulon
