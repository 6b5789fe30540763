/*
 * Exercises the hash table through its public methods: growth, load factors, case rule,
 * enumeration guard, stream format and assignment. Contents turns a table into a sorted map, so
 * the comparisons do not depend on bucket order. Most tables start with capacity 0 and load factor
 * 2.0, which makes the first insertion allocate 32 buckets with a threshold of 64. Error cases
 * check the exception type and, where callers see a text, the exact message.
 */
#include "setup/text/string_hash_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/fake/fake_file_system.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

std::map<std::string, std::string> Contents(const TStringHashTable& table) {
  std::map<std::string, std::string> out;
  for (auto it = table.GetEnumerator(); it.MoveNext();) {
    TPair pair = it.Current();
    // emplace reports false for a key already in the map, which would mean the enumerator visited
    // an item twice.
    EXPECT_TRUE(out.emplace(pair.Key, pair.Value).second) << "enumerated twice: " << pair.Key;
  }
  return out;
}

TEST(StringHashTableTest, GrowsByDoublingFromThirtyTwoBuckets) {
  TStringHashTable table(false, 0, 2.0);
  EXPECT_EQ(table.Capacity(), 0u);
  struct Step {
    int items;
    uint32_t capacity;
    uint32_t threshold;
  };
  // Growth happens on the insertion that finds the count at the threshold: item 64 still fits in
  // 32 buckets, item 65 doubles them.
  const Step steps[] = {{1, 32, 64}, {64, 32, 64}, {65, 64, 128}, {129, 128, 256}, {257, 256, 512}};
  int added = 0;
  for (const Step& step : steps) {
    // `added` carries over between the steps, so each one inserts just the items still missing.
    for (; added < step.items; ++added) table.SetValue("v" + std::to_string(added), "x");
    EXPECT_EQ(table.Capacity(), step.capacity) << "after " << step.items;
    EXPECT_EQ(table.Threshold(), step.threshold) << "after " << step.items;
  }
  EXPECT_EQ(table.Count(), 257u);
  auto all = Contents(table);
  ASSERT_EQ(all.size(), 257u);
  // Keys were stored with a small "v"; asking with "V" shows that relinked items are still found
  // under the case rule.
  for (int i = 0; i < 257; ++i) EXPECT_TRUE(table.ContainsKey("V" + std::to_string(i)));
}

TEST(StringHashTableTest, LoadFactorLimits) {
  struct Case {
    double load_factor;
    bool ok;
  };
  // Both limits are themselves accepted; the values just outside them are not.
  for (const Case& c :
       {Case{0.1, true}, Case{7.0, true}, Case{0.09, false}, Case{7.01, false}, Case{-1, false}}) {
    if (c.ok) {
      EXPECT_NO_THROW(TStringHashTable(false, 16, c.load_factor)) << c.load_factor;
    } else {
      try {
        TStringHashTable table(false, 16, c.load_factor);
        ADD_FAILURE() << "accepted " << c.load_factor;
      } catch (const EArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Argument out of range");
      }
    }
  }
}

TEST(StringHashTableTest, ThresholdRoundsCapacityTimesLoadFactor) {
  // A capacity that is not a power of two is taken as given, so BucketOf has to divide here
  // instead of masking.
  TStringHashTable table(true, 10, 0.25);  // 2.5 rounds to even
  EXPECT_EQ(table.Capacity(), 10u);
  EXPECT_EQ(table.Threshold(), 2u);
}

TEST(StringHashTableTest, CaseRuleIsTheSameForHashAndComparison) {
  TStringHashTable insensitive(false, 0, 2.0);
  insensitive.SetValue("Path", "1");
  // Hashes and compares equal to "Path", so it replaces the value and the count stays 1.
  insensitive.SetValue("PATH", "2");
  EXPECT_EQ(insensitive.Count(), 1u);
  std::string value;
  ASSERT_TRUE(insensitive.TryGetValue("path", value));
  EXPECT_EQ(value, "2");
  // Only A-Z fold: letters beyond ASCII are distinct keys and always found again.
  insensitive.SetValue("\xC4", "upper");
  // 0xC4 and 0xE4 differ by 0x20, just as "A" and "a" do, so a fold that ignored the A-Z limits
  // would merge them.
  insensitive.SetValue("\xE4", "lower");
  EXPECT_EQ(insensitive.Count(), 3u);
  ASSERT_TRUE(insensitive.TryGetValue("\xC4", value));
  EXPECT_EQ(value, "upper");

  TStringHashTable sensitive(true, 0, 2.0);
  sensitive.SetValue("Path", "1");
  sensitive.SetValue("PATH", "2");
  EXPECT_EQ(sensitive.Count(), 2u);
  EXPECT_FALSE(sensitive.ContainsKey("path"));
}

TEST(StringHashTableTest, HashRotatesAndXorsBytes) {
  EXPECT_EQ(TCustomStringHashTable::HashOf("", true), 0u);
  EXPECT_EQ(TCustomStringHashTable::HashOf("a", true), 0x61u);
  EXPECT_EQ(TCustomStringHashTable::HashOf("ab", true), (0x61u << 5) ^ 0x62u);
  EXPECT_EQ(TCustomStringHashTable::HashOf("AB", false),
            TCustomStringHashTable::HashOf("ab", true));
  // Seven is the shortest run of "z" whose bits wrap: after six rotations by 5 the first byte has
  // moved 30 places, past the top of 32 bits. A plain shift would lose those bits and give another
  // hash.
  const std::string seven(7, 'z');
  uint32_t h = 0;
  for (char c : seven) h = ((h << 5) | (h >> 27)) ^ static_cast<uint8_t>(c);
  EXPECT_EQ(TCustomStringHashTable::HashOf(seven, true), h);
}

TEST(StringHashTableTest, EmptyKeyIsIgnored) {
  TStringHashTable table(false, 0, 2.0);
  table.SetValue("", "x");
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_FALSE(table.ContainsKey(""));
}

TEST(StringHashTableTest, ChangesWhileEnumeratingAreRefused) {
  TStringHashTable table(false, 0, 2.0);
  table.SetValue("a", "1");
  {
    // Stays alive through the attempted changes below, while the inner enumerator raises the guard
    // count to 2 and drops it back to 1.
    auto outer = table.GetEnumerator();
    {
      auto inner = table.GetEnumerator();
      EXPECT_TRUE(inner.MoveNext());
    }
    // The inner enumerator has ended; the outer one still guards the table.
    for (auto change : {+[](TStringHashTable& t) { t.SetValue("b", "2"); },
                        +[](TStringHashTable& t) { t.SetValue("a", "3"); },
                        +[](TStringHashTable& t) { t.Clear(); }}) {
      try {
        change(table);
        ADD_FAILURE() << "change accepted while enumerating";
      } catch (const ENotSupportedException& e) {
        EXPECT_STREQ(e.what(), "Can not modify a collection while iterating");
      }
    }
    EXPECT_TRUE(outer.MoveNext());
    EXPECT_EQ(outer.Current().Value, "1");
    EXPECT_FALSE(outer.MoveNext());
    // Asked a second time on purpose: the end must be lasting, not a restart from the first
    // bucket.
    EXPECT_FALSE(outer.MoveNext());
  }
  // The outer enumerator is gone with its scope, so the same change is now accepted.
  table.SetValue("b", "2");
  EXPECT_EQ(Contents(table), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
}

TEST(StringHashTableTest, ClearStartsAgainFromTheInitialCapacity) {
  TStringHashTable table(false, 0, 2.0);
  // A hundred items push the capacity to 64, so the zeros expected below show that Clear really
  // gives the growth back.
  for (int i = 0; i < 100; ++i) table.SetValue(std::to_string(i), "x");
  table.Clear();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.Capacity(), 0u);
  EXPECT_EQ(table.Threshold(), 0u);
  table.SetValue("k", "v");
  EXPECT_EQ(table.Capacity(), 32u);
}

TEST(StringHashTableTest, StreamRoundTrip) {
  TStringHashTable table(false, 0, 2.0);
  // Covers an empty value, a value with a zero byte and line ends, and one whose length needs more
  // than two count bytes.
  const std::map<std::string, std::string> pairs = {
      {"A", ""}, {"B", std::string("\0\r\n\xff", 4)}, {"LONG", std::string(70000, 'q')}};
  for (const auto& [k, v] : pairs) table.SetValue(k, v);
  const std::string bytes = table.SaveToBytes();
  // Three pairs with two 4-byte counts each make 24 bytes; keys add 6 and values 70004, 70034 in
  // all.
  EXPECT_EQ(bytes.size(), 3 * 8 + 1 + 1 + 4 + 4 + 70000u);

  TStringHashTable loaded(false, 0, 2.0);
  // Must be gone after loading, since loading replaces the contents instead of merging.
  loaded.SetValue("stale", "gone");
  loaded.LoadFromBytes(bytes);
  EXPECT_EQ(Contents(loaded), pairs);
}

TEST(StringHashTableTest, StreamLayoutIsCountedBytes) {
  TStringHashTable table(true, 0, 2.0);
  table.SetValue("ab", "xyz");
  // The length 13 is given because the literal contains zero bytes, at which a plain C string
  // would end.
  EXPECT_EQ(table.SaveToBytes(), std::string("\x02\0\0\0ab\x03\0\0\0xyz", 13));
}

TEST(StringHashTableTest, DamagedStreamsRaiseReadError) {
  const std::string cases[] = {
      std::string("\x02\0\0", 3),                     // count cut short
      std::string("\x05\0\0\0ab", 6),                 // key cut short
      std::string("\x01\0\0\0a", 5),                  // value missing
      std::string("\x01\0\0\0a\xff\xff\xff\x7f", 9),  // absurd count
  };
  for (const std::string& bytes : cases) {
    TStringHashTable table(false, 0, 2.0);
    // The message shows the stream's size, which tells the four cases apart: 3, 6, 5 and 9 bytes.
    EXPECT_THROW(table.LoadFromBytes(bytes), EReadError) << bytes.size();
  }
}

TEST(StringHashTableTest, FilesGoThroughTheFileSystem) {
  platform::FakeFileSystem fs;
  TStringHashTable table(false, 0, 2.0);
  table.SetValue("k", "v");
  table.SaveToFile(fs, "C:\\t.bin");
  TStringHashTable loaded(false, 0, 2.0);
  loaded.LoadFromFile(fs, "C:\\t.bin");
  EXPECT_EQ(Contents(loaded), Contents(table));
  EXPECT_THROW(loaded.LoadFromFile(fs, "C:\\missing.bin"), EFOpenError);
  // Makes the fake file system fail for this path, so that WriteFile reports false and SaveToFile
  // raises.
  fs.failing_paths.insert("C:\\ro.bin");
  EXPECT_THROW(table.SaveToFile(fs, "C:\\ro.bin"), EFCreateError);
}

TEST(StringHashTableTest, AssignCopiesOrExplainsWhyNot) {
  TStringHashTable source(false, 0, 2.0);
  source.SetValue("a", "1");
  TStringHashTable target(false, 0, 2.0);
  target.SetValue("old", "x");
  target.Assign(&source);
  EXPECT_EQ(Contents(target), Contents(source));

  // A self-assignment that cleared first would leave nothing to copy, and the comparison below
  // would fail.
  target.Assign(&target);
  EXPECT_EQ(Contents(target), Contents(source));

  // This class does not override AssignTo, so as a source it reaches the refusal in the base
  // class.
  TCustomStringHashTable plain(false, 0, 2.0);
  struct Case {
    std::function<void()> assign;
    const char* message;
  };
  const Case cases[] = {
      {[&] { target.Assign(nullptr); }, "Cannot assign a nil to a TStringHashTable"},
      {[&] { target.Assign(&plain); },
       "Cannot assign a TCustomStringHashTable to a TStringHashTable"},
      {[&] { plain.Assign(&source); },
       "Cannot assign a TStringHashTable to a TCustomStringHashTable"},
  };
  // The messages name the source first and the target second, each by its virtual ClassName, so
  // swapping the two roles swaps the names.
  for (const Case& c : cases) {
    try {
      c.assign();
      ADD_FAILURE() << c.message;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace qex
