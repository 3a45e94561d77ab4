#include "state/record_store.h"

#include <algorithm>
#include <iterator>

namespace adif2tabulon {

std::string_view RecordChunk::operator[](std::size_t index) const {
  const std::size_t start = StartOf(index);
  return std::string_view(bytes_).substr(start, entries_[index].end - start);
}

void RecordChunk::KeepRecord(std::size_t wsjtxSize) {
  entries_.push_back({bytes_.size(), wsjtxSize});
  bytes_ += "\r\n";
  openStart_ = bytes_.size();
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

void RecordStore::push_back(std::string_view record) {
  if (chunks_.empty()) {
    chunks_.emplace_back();
    chunkEnds_.push_back(0);
  }
  RecordChunk& last = chunks_.back();
  last.OpenRecord() += record;
  last.KeepRecord(RecordChunk::kUnknownWsjtxSize);
  ++chunkEnds_.back();
  ++size_;
}

void RecordStore::Append(RecordChunk&& chunk) {
  if (chunk.empty()) return;
  size_ += chunk.size();
  chunkEnds_.push_back(size_);
  chunks_.push_back(std::move(chunk));
}

void RecordStore::Append(RecordStore&& other) {
  if (empty()) {
    *this = std::move(other);
    return;
  }
  for (RecordChunk& chunk : other.chunks_) Append(std::move(chunk));
  other = RecordStore();
}

bool RecordStore::operator==(const RecordStore& other) const {
  return size() == other.size() && std::equal(begin(), end(), other.begin());
}

}  // namespace adif2tabulon
