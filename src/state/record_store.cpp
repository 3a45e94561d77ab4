#include "state/record_store.h"

#include <algorithm>
#include <iterator>

namespace adif2tabulon {

RecordChunk::RecordChunk(const RecordChunk& other) : entries_(other.entries_) {
  Reserve(other.size_);
  std::copy_n(other.bytes_.get(), other.size_, bytes_.get());
  size_ = other.size_;
}

RecordChunk& RecordChunk::operator=(const RecordChunk& other) {
  if (this != &other) *this = RecordChunk(other);
  return *this;
}

char* RecordChunk::AddRecord(std::size_t size, std::size_t wsjtxSize) {
  if (capacity_ - size_ < size + 2) Reserve(std::max(2 * capacity_, size_ + size + 2));
  char* const record = bytes_.get() + size_;
  record[size] = '\r';
  record[size + 1] = '\n';
  size_ += size;
  entries_.push_back({size_, wsjtxSize});
  size_ += 2;
  return record;
}

void RecordChunk::Append(const RecordChunk& other) {
  Reserve(size_ + other.size_);
  std::copy_n(other.bytes_.get(), other.size_, bytes_.get() + size_);
  for (const Entry& entry : other.entries_)
    entries_.push_back({size_ + entry.end, entry.wsjtxSize});
  size_ += other.size_;
}

void RecordChunk::Clear() {
  size_ = 0;
  entries_.clear();
}

void RecordChunk::KeepFirst(std::size_t count) {
  if (count >= entries_.size()) return;
  entries_.resize(count);
  size_ = count == 0 ? 0 : entries_.back().end + 2;
}

void RecordChunk::Reserve(std::size_t bytes) {
  if (bytes <= capacity_) return;
  files::MemoryBlock larger = files::NewMemoryBlock(bytes);
  std::copy_n(bytes_.get(), size_, larger.get());
  bytes_ = std::move(larger);
  capacity_ = bytes;
}

RecordStore::Iterator& RecordStore::Iterator::operator++() {
  if (++index_ == store_->chunks_[chunk_].size()) {
    ++chunk_;
    index_ = 0;
  }
  return *this;
}

std::string_view RecordStore::operator[](std::size_t index) const {
  const auto chunk = std::upper_bound(chunkEnds_.begin(), chunkEnds_.end(), index);
  const std::size_t chunkIndex = chunk - chunkEnds_.begin();
  const std::size_t first = chunkIndex == 0 ? 0 : chunkEnds_[chunkIndex - 1];
  return chunks_[chunkIndex][index - first];
}

void RecordStore::Append(const RecordChunk& chunk) {
  // Large blocks, filled one after another: a block per piece would leave most of each large page
  // it is given empty, and the blocks grow with the store so that a long run needs few. A short
  // log's records, though, get a block a few times their size, not a large page each.
  constexpr std::size_t kSmallestBlock = std::size_t{2} << 20;
  constexpr std::size_t kLargestBlock = std::size_t{32} << 20;
  constexpr std::size_t kGrowth = 4;
  if (chunk.empty()) return;
  if (chunks_.empty() || chunks_.back().Room() < chunk.Bytes().size()) {
    std::size_t held = 0;
    for (const RecordChunk& full : chunks_) held += full.Bytes().size();
    const std::size_t block = std::min(std::clamp(held, kSmallestBlock, kLargestBlock),
                                       kGrowth * (held + chunk.Bytes().size()));
    chunks_.emplace_back();
    chunkEnds_.push_back(size_);
    chunks_.back().Reserve(std::max(chunk.Bytes().size(), block));
  }
  chunks_.back().Append(chunk);
  size_ += chunk.size();
  chunkEnds_.back() = size_;
}

void RecordStore::KeepFirst(std::size_t count) {
  if (count >= size_) return;
  // Chunks starting at or after `count` go whole; the last one left keeps at least one record.
  while (!chunkEnds_.empty() && chunkEnds_.back() - chunks_.back().size() >= count) {
    chunks_.pop_back();
    chunkEnds_.pop_back();
  }
  if (!chunks_.empty()) {
    chunks_.back().KeepFirst(count - (chunkEnds_.back() - chunks_.back().size()));
    chunkEnds_.back() = count;
  }
  size_ = count;
}

std::span<char> RecordStore::RoomAhead() {
  if (chunks_.empty()) return {};
  return {chunks_.back().End(), chunks_.back().Room()};
}

bool RecordStore::operator==(const RecordStore& other) const {
  return size() == other.size() && std::equal(begin(), end(), other.begin());
}

}  // namespace adif2tabulon
