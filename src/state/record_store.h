#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/memory.h"

namespace adif2tabulon {

// Records in one block of bytes as the CSV log holds them: each record followed by CR LF. A piece
// of a log is converted into one; a run keeps a million records in a few dozen large ones, not in
// a million heap blocks, and writes each with one call.
class RecordChunk {
 public:
  // Where a record ends, and how long its WSJT-X line (its first 12 fields) is.
  struct Entry {
    std::size_t end;
    std::size_t wsjtxSize;
  };

  RecordChunk() = default;
  RecordChunk(const RecordChunk& other);
  RecordChunk& operator=(const RecordChunk& other);
  RecordChunk(RecordChunk&&) noexcept = default;
  RecordChunk& operator=(RecordChunk&&) noexcept = default;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view operator[](std::size_t index) const {
    const std::size_t start = StartOf(index);
    return Bytes().substr(start, entries_[index].end - start);
  }
  // How many of the record's bytes its WSJT-X line takes.
  std::size_t WsjtxSize(std::size_t index) const { return entries_[index].wsjtxSize; }

  // Every record, each followed by CR LF.
  std::string_view Bytes() const { return {bytes_.get(), size_}; }

  // Adds a record of `size` bytes and its CR LF, and returns where the record's bytes go.
  char* AddRecord(std::size_t size, std::size_t wsjtxSize);

  // Adds a copy of every record of `other`.
  void Append(const RecordChunk& other);
  // Drops every record, keeping the memory for the next ones.
  void Clear();
  // Keeps the first `count` records only.
  void KeepFirst(std::size_t count);

  // Keeps room for about `bytes` of records, so the block is not copied while it grows.
  void Reserve(std::size_t bytes);
  // How many more bytes fit without the block being copied.
  std::size_t Room() const { return capacity_ - size_; }
  // Where the next record's bytes go, when they fit in the Room() there is.
  char* End() { return bytes_.get() + size_; }

 private:
  std::size_t StartOf(std::size_t index) const {
    return index == 0 ? 0 : entries_[index - 1].end + 2;
  }

  // Not a std::string: growing one fills the new bytes with zeros only for them to be overwritten.
  files::MemoryBlock bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::vector<Entry> entries_;
};

// Every CSV record a run kept, in the order kept: a list of chunks that reads as one list.
class RecordStore {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const RecordStore* store, std::size_t chunk, std::size_t index)
        : store_(store), chunk_(chunk), index_(index) {}

    std::string_view operator*() const { return store_->chunks_[chunk_][index_]; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const RecordStore* store_ = nullptr;
    std::size_t chunk_ = 0;
    std::size_t index_ = 0;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view operator[](std::size_t index) const;
  Iterator begin() const { return Iterator(this, 0, 0); }
  Iterator end() const { return Iterator(this, chunks_.size(), 0); }

  // Appends a copy of a chunk's records.
  void Append(const RecordChunk& chunk);
  // Keeps the first `count` records only.
  void KeepFirst(std::size_t count);

  const std::vector<RecordChunk>& Chunks() const { return chunks_; }

  // The memory the next chunks appended are copied into, as far as it is set aside already.
  std::span<char> RoomAhead();

  bool operator==(const RecordStore& other) const;

 private:
  std::vector<RecordChunk> chunks_;     // none of them empty
  std::vector<std::size_t> chunkEnds_;  // records in chunks_[0..i], for finding a record by index
  std::size_t size_ = 0;
};

}  // namespace adif2tabulon
