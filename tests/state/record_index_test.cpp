#include "state/record_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace adif2tabulon {
namespace {

// Records indexed under hashes the test chooses, so that collisions are certain.
struct Indexed {
  RecordIndex index;
  std::vector<std::string> records;

  bool Add(const std::string& record, RecordIndex::Hash hash) {
    const bool added = index.Insert(record, hash, records.size(),
                                    [this](std::size_t number) { return records[number]; });
    if (added) records.push_back(record);
    return added;
  }
};

TEST(RecordIndex, FindsEqualTextsOnlyWhateverTheHashesSay) {
  Indexed indexed;
  EXPECT_TRUE(indexed.Add("a,", 7));
  EXPECT_TRUE(indexed.Add("b,", 7));  // the same hash, another text
  EXPECT_FALSE(indexed.Add("a,", 7));
  EXPECT_FALSE(indexed.Add("b,", 7));
  EXPECT_TRUE(indexed.Add("a,", 8));  // hashes that differ are never compared further
  EXPECT_EQ(indexed.index.size(), 3u);
}

TEST(RecordIndex, KeepsEveryRecordWhileGrowingAndForgetsTheNewestOnly) {
  Indexed indexed;
  constexpr std::size_t kCount = 20000;
  for (std::size_t i = 0; i < kCount; ++i) {
    // Few distinct hashes: long probe runs across the table's end and through every growth.
    ASSERT_TRUE(indexed.Add(std::to_string(i), static_cast<RecordIndex::Hash>(i % 97) << 25));
  }
  indexed.index.ForgetFrom(kCount / 2);
  indexed.records.resize(kCount / 2);
  for (std::size_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(indexed.Add(std::to_string(i), static_cast<RecordIndex::Hash>(i % 97) << 25),
              i >= kCount / 2)
        << i;
  }
}

}  // namespace
}  // namespace adif2tabulon
