#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace adif2tabulon {

// The records converted from one piece of a log, in one block of bytes as the CSV log holds them:
// each record followed by CR LF. A run keeps a million records in a few hundred of these, not in
// a million heap blocks, and writes each with one call.
class RecordChunk {
 public:
  // Where a record ends, and how long its WSJT-X line (its first 12 fields) is when known.
  struct Entry {
    std::size_t end;
    std::size_t wsjtxSize;
  };
  static constexpr std::size_t kUnknownWsjtxSize = static_cast<std::size_t>(-1);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view operator[](std::size_t index) const;
  // How many of the record's bytes its WSJT-X line takes, or kUnknownWsjtxSize.
  std::size_t WsjtxSize(std::size_t index) const { return entries_[index].wsjtxSize; }

  // Every record, each followed by CR LF.
  std::string_view Bytes() const { return bytes_; }

  // A record is written straight into the block: its bytes go after OpenRecord()'s end, then
  // KeepRecord adds it, or DropRecord takes its bytes back out.
  std::string& OpenRecord() { return bytes_; }
  void KeepRecord(std::size_t wsjtxSize);
  void DropRecord() { bytes_.resize(openStart_); }

  // Keeps room for about `bytes` of records, so the block is not copied while it grows.
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

  bool operator==(const RecordChunk&) const = default;

 private:
  std::size_t StartOf(std::size_t index) const {
    return index == 0 ? 0 : entries_[index - 1].end + 2;
  }

  std::string bytes_;
  std::vector<Entry> entries_;
  std::size_t openStart_ = 0;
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

  // Appends one record; its WSJT-X line is found when the log is written.
  void push_back(std::string_view record);
  // Appends a chunk's records; an empty chunk is not kept.
  void Append(RecordChunk&& chunk);
  // Appends another store's records.
  void Append(RecordStore&& other);

  const std::vector<RecordChunk>& Chunks() const { return chunks_; }

  bool operator==(const RecordStore& other) const;

 private:
  std::vector<RecordChunk> chunks_;     // none of them empty
  std::vector<std::size_t> chunkEnds_;  // records in chunks_[0..i], for finding a record by index
  std::size_t size_ = 0;
};

}  // namespace adif2tabulon
