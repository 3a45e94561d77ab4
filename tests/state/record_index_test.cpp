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

  bool Add(const std::string& record, RecordIndex::Hash hash, RecordIndex::KeyNumber key = 0) {
    const bool added = index.Insert(record, hash, key, records.size(),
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

TEST(RecordIndex, EqualTextsOfOtherKeysAreOtherContacts) {
  Indexed indexed;
  RecordIndex& index = indexed.index;
  const auto forty = index.NumberOf(RecordIndex::KeyOf("40m", ""));
  EXPECT_EQ(index.NumberOf(RecordIndex::KeyOf("40M", "")), forty);
  EXPECT_NE(index.NumberOf(RecordIndex::KeyOf("80m", "")), forty);
  // The band's own size is part of the key: no band and submode spell another pair.
  EXPECT_NE(RecordIndex::KeyOf("40M", "FT4"), RecordIndex::KeyOf("40MF", "T4"));
  EXPECT_EQ(index.NumberOf(RecordIndex::KeyOf("", "")), 0u);
  EXPECT_TRUE(indexed.Add("a,", 7, 0));
  EXPECT_TRUE(indexed.Add("a,", 7, forty));
  EXPECT_FALSE(indexed.Add("a,", 7, forty));
  EXPECT_FALSE(indexed.Add("a,", 7, 0));
}

TEST(RecordIndex, KeepsEveryRecordPastWhatWasReserved) {
  Indexed indexed;
  indexed.index.Reserve(5000);  // a table that is no power of two, grown past it
  const auto hash = [](std::size_t i) { return static_cast<RecordIndex::Hash>(i * 2654435761u); };
  for (std::size_t i = 0; i < 20000; ++i) ASSERT_TRUE(indexed.Add(std::to_string(i), hash(i)));
  for (std::size_t i = 0; i < 20000; i += 7) EXPECT_FALSE(indexed.Add(std::to_string(i), hash(i)));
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
