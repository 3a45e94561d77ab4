/*
 * Checks that a RecordStore, which keeps its records in chunks, behaves like one plain list
 * wherever the chunks end. Each case is a list of steps, either appending a chunk or cutting the
 * store back to its first records. Build replays the steps on a real store and Expected replays
 * them on a vector of strings. The two are then compared by size, index, iteration and raw bytes.
 */
#include "state/record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace adif2tabulon {
namespace {

using Records = std::vector<std::string>;

// What a store goes through as logs are read: a converted piece's chunk appended, or, after a log
// that failed, its records dropped again (all but the first `keep`).
struct Step {
  // A kChunk step uses `records` and ignores `keep`. A kCut step uses `keep` and must leave
  // `records` empty, because Expected appends the records of each step whatever its kind.
  enum Kind { kChunk, kCut } kind;
  Records records;
  std::size_t keep = 0;
};

RecordChunk ChunkOf(const Records& records) {
  RecordChunk chunk;
  for (const std::string& record : records) {
    // AddRecord returns the place for the record's bytes, and exactly the announced size is copied
    // there. The line end is not part of that size; it shows up later in the chunk's Bytes().
    std::copy(record.begin(), record.end(), chunk.AddRecord(record.size(), 0));
  }
  return chunk;
}

RecordStore Build(const std::vector<Step>& steps) {
  RecordStore store;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kChunk:
        store.Append(ChunkOf(step.records));
        break;
      case Step::kCut:
        store.KeepFirst(step.keep);
        break;
    }
  }
  return store;
}

// The records `steps` leave, worked out on a plain list.
Records Expected(const std::vector<Step>& steps) {
  Records expected;
  for (const Step& step : steps) {
    expected.insert(expected.end(), step.records.begin(), step.records.end());
    // The smaller of the two sizes is taken because resize with a larger number would add empty
    // records, while a cut past the end must change nothing.
    if (step.kind == Step::kCut) expected.resize(std::min(expected.size(), step.keep));
  }
  return expected;
}

struct StoreCase {
  const char* name;
  std::vector<Step> steps;
  // A lower bound and not an exact count, so a case still holds if the store divides the records
  // into more chunks.
  std::size_t leastChunks;  // so that the case has the chunk ends it is about
};

// A record too large to share the block of the chunk before it: a chunk end falls after it.
const std::string kLarge(std::size_t{3} << 20, 'L');

TEST(RecordStore, ReadsAsOneListAcrossChunkEnds) {
  // In the longest case, cutting to 2 drops "c," and also "b," from the chunk before it, which
  // leaves "a," and the large record. "d," then has to follow directly, giving three records.
  const StoreCase cases[] = {
      {"empty", {}, 0},
      {"one chunk", {{Step::kChunk, {"a,", "b,", "c,"}}}, 1},
      {"chunks sharing a block", {{Step::kChunk, {"a,", "b,"}}, {Step::kChunk, {"c,"}}}, 1},
      {"a chunk too large for the block before it",
       {{Step::kChunk, {"a,"}}, {Step::kChunk, {kLarge, "b,"}}, {Step::kChunk, {"c,"}}},
       2},
      {"an empty chunk", {{Step::kChunk, {"a,"}}, {Step::kChunk, {}}, {Step::kChunk, {"b,"}}}, 1},
      {"a cut inside the last chunk", {{Step::kChunk, {"a,", "b,", "c,"}}, {Step::kCut, {}, 2}}, 1},
      {"a cut where a chunk starts",
       {{Step::kChunk, {"a,"}}, {Step::kChunk, {kLarge, "b,"}}, {Step::kCut, {}, 1}},
       1},
      {"a cut inside an earlier chunk, then records again",
       {{Step::kChunk, {"a,"}},
        {Step::kChunk, {kLarge, "b,"}},
        {Step::kChunk, {"c,"}},
        {Step::kCut, {}, 2},
        {Step::kChunk, {"d,"}}},
       2},
      {"a cut to nothing, then records again",
       {{Step::kChunk, {"a,", "b,"}}, {Step::kCut, {}, 0}, {Step::kChunk, {"c,"}}},
       1},
      {"a cut past the end", {{Step::kChunk, {"a,"}}, {Step::kCut, {}, 5}}, 1},
  };
  for (const StoreCase& c : cases) {
    const Records expected = Expected(c.steps);
    const RecordStore store = Build(c.steps);
    ASSERT_EQ(store.size(), expected.size()) << c.name;
    EXPECT_GE(store.Chunks().size(), c.leastChunks) << c.name;
    EXPECT_EQ(store.empty(), expected.empty()) << c.name;
    Records byIndex;
    // Index access and the iterators are compared separately, since each has to find its own way
    // across a chunk end.
    for (std::size_t i = 0; i < store.size(); ++i) byIndex.emplace_back(store[i]);
    EXPECT_EQ(byIndex, expected) << c.name;
    EXPECT_EQ(Records(store.begin(), store.end()), expected) << c.name;
    std::string bytes;
    for (const RecordChunk& chunk : store.Chunks()) {
      // A cut at a chunk's start, or an appended chunk without records, must not leave an empty
      // chunk in the list.
      EXPECT_FALSE(chunk.empty()) << c.name;
      bytes += chunk.Bytes();
    }
    std::string lines;
    // Joined together, the chunks' bytes are the finished text: each record followed by a carriage
    // return and a line feed, with nothing extra between chunks.
    for (const std::string& record : expected) lines += record + "\r\n";
    EXPECT_EQ(bytes, lines) << c.name;
    EXPECT_TRUE(store == Build(c.steps)) << c.name;
  }
}

TEST(RecordStore, StoresWithTheSameRecordsInOtherChunksAreEqual) {
  const RecordStore oneChunk = Build({{Step::kChunk, {"a,", "b,", "c,"}}});
  // The cut to 1 leaves "a," and the last step adds "b," and "c,", so the records match although
  // the steps differ.
  EXPECT_TRUE(oneChunk == Build({{Step::kChunk, {"a,"}},
                                 {Step::kChunk, {kLarge, "b,", "c,"}},
                                 {Step::kCut, {}, 1},
                                 {Step::kChunk, {"b,", "c,"}}}));
  // One store being the beginning of the other is not enough, and in the next line neither is an
  // equal count with one differing record.
  EXPECT_FALSE(oneChunk == Build({{Step::kChunk, {"a,", "b,"}}}));
  EXPECT_FALSE(oneChunk == Build({{Step::kChunk, {"a,", "b,", "x,"}}}));
}

}  // namespace
}  // namespace adif2tabulon
