#include "state/record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace adif2tabulon {
namespace {

using Records = std::vector<std::string>;

// One way records reach a store as a log is read: as a converted piece's chunk, or as the store
// of a whole log's records.
struct Step {
  enum Kind { kChunk, kStore } kind;
  Records records;
};

RecordChunk ChunkOf(const Records& records) {
  RecordChunk chunk;
  for (const std::string& record : records) {
    std::copy(record.begin(), record.end(), chunk.AddRecord(record.size(), 0));
  }
  return chunk;
}

RecordStore StoreOf(const Records& records) {
  RecordStore store;
  store.Append(ChunkOf(records));
  return store;
}

RecordStore Build(const std::vector<Step>& steps) {
  RecordStore store;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kChunk:
        store.Append(ChunkOf(step.records));
        break;
      case Step::kStore:
        store.Append(StoreOf(step.records));
        break;
    }
  }
  return store;
}

struct StoreCase {
  const char* name;
  std::vector<Step> steps;
  std::size_t leastChunks;  // so that the case has the chunk ends it is about
};

// A record too large to share the block of the chunk before it: a chunk end falls after it.
const std::string kLarge(std::size_t{3} << 20, 'L');

TEST(RecordStore, ReadsAsOneListAcrossChunkEnds) {
  const StoreCase cases[] = {
      {"empty", {}, 0},
      {"one chunk", {{Step::kChunk, {"a,", "b,", "c,"}}}, 1},
      {"chunks sharing a block", {{Step::kChunk, {"a,", "b,"}}, {Step::kChunk, {"c,"}}}, 1},
      {"a chunk too large for the block before it",
       {{Step::kChunk, {"a,"}}, {Step::kChunk, {kLarge, "b,"}}, {Step::kChunk, {"c,"}}},
       2},
      {"an empty chunk", {{Step::kChunk, {"a,"}}, {Step::kChunk, {}}, {Step::kChunk, {"b,"}}}, 1},
      {"a store appended to an empty one", {{Step::kStore, {"a,", "b,"}}}, 1},
      {"stores appended after records",
       {{Step::kChunk, {"a,"}},
        {Step::kStore, {"b,", "c,"}},
        {Step::kStore, {}},
        {Step::kChunk, {"d,"}},
        {Step::kStore, {"e,"}},
        {Step::kChunk, {"f,"}}},
       3},
  };
  for (const StoreCase& c : cases) {
    Records expected;
    for (const Step& step : c.steps) {
      expected.insert(expected.end(), step.records.begin(), step.records.end());
    }
    const RecordStore store = Build(c.steps);
    ASSERT_EQ(store.size(), expected.size()) << c.name;
    EXPECT_GE(store.Chunks().size(), c.leastChunks) << c.name;
    EXPECT_EQ(store.empty(), expected.empty()) << c.name;
    Records byIndex;
    for (std::size_t i = 0; i < store.size(); ++i) byIndex.emplace_back(store[i]);
    EXPECT_EQ(byIndex, expected) << c.name;
    EXPECT_EQ(Records(store.begin(), store.end()), expected) << c.name;
    std::string bytes;
    for (const RecordChunk& chunk : store.Chunks()) {
      EXPECT_FALSE(chunk.empty()) << c.name;
      bytes += chunk.Bytes();
    }
    std::string lines;
    for (const std::string& record : expected) lines += record + "\r\n";
    EXPECT_EQ(bytes, lines) << c.name;
    EXPECT_TRUE(store == Build(c.steps)) << c.name;
  }
}

TEST(RecordStore, StoresWithTheSameRecordsInOtherChunksAreEqual) {
  const RecordStore oneChunk = Build({{Step::kChunk, {"a,", "b,", "c,"}}});
  EXPECT_TRUE(oneChunk == Build({{Step::kChunk, {"a,"}}, {Step::kStore, {"b,", "c,"}}}));
  EXPECT_FALSE(oneChunk == Build({{Step::kChunk, {"a,", "b,"}}}));
  EXPECT_FALSE(oneChunk == Build({{Step::kChunk, {"a,", "b,", "x,"}}}));
}

}  // namespace
}  // namespace adif2tabulon
