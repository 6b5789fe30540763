// The tree against a reference map with the same order: random inserts, deletes, look-ups and
// positional reads, with the tree's structure checked as it goes.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/api/testing/tree_testing.h"

namespace framework {
namespace {

using testing::CheckSubtree;
using testing::PackedKeyLess;
using testing::PackKey;
using testing::TestTree;
using testing::WithinAvlBound;

// Keys of one to three parts (Integer, String, Word), a part sometimes Null; a small domain so
// that inserts meet existing keys and deletes find elements.
TVqSortedTreeKey RandomKey(std::mt19937& random) {
  static const char* const kTexts[] = {"a", "A", "ą", "Ą", "b", "żółw", "ŻÓŁW", "zebra", ""};
  std::uniform_int_distribution<int> length(1, 3);
  std::uniform_int_distribution<int> number(-20, 20);
  std::uniform_int_distribution<size_t> text(0, std::size(kTexts) - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  TVqSortedTreeKey key;
  const int parts = length(random);
  for (int i = 0; i < parts; ++i) {
    // About 8 in 100 parts are Null, at any position. The other parts have a type fixed by their
    // position, so Add does not raise a type conflict here.
    if (percent(random) < 8) {
      key.push_back(Variant::Null());
    } else if (i == 0) {
      key.push_back(Variant::Integer(number(random)));
    } else if (i == 1) {
      key.push_back(Variant::String(kTexts[text(random)]));
    } else {
      // Shifts -20..20 to 0..40, because a Word has no negative values.
      key.push_back(Variant::Word(static_cast<uint16_t>(number(random) + 20)));
    }
  }
  return key;
}

// A failed ASSERT leaves only this helper, not the test that called it.
void CheckStructure(const TestTree& t, size_t expected_count) {
  std::string error;
  const int height = CheckSubtree(t.object->core().Root(), nullptr, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(static_cast<size_t>(t.tree.Count()), expected_count);
  ASSERT_TRUE(WithinAvlBound(height, t.tree.Count())) << height << " " << t.tree.Count();
}

// Applies one random operation per step to both the tree and the map: 45% adds, 30% deletes, 20%
// look-ups and 5% full reads by position. The seed fixes the sequence, so a failing step can be
// repeated.
void RunModel(uint32_t seed, bool case_sensitive, int32_t chunk_size) {
  std::mt19937 random(seed);
  TestTree t(chunk_size);
  t.tree.SetCaseSensitive(case_sensitive);
  // Built on the tree's own locale, so the map orders texts by the same collation.
  const TextCollation texts(&t.locale);
  std::map<PackedKey, int*, PackedKeyLess> model(PackedKeyLess{case_sensitive, &texts});
  // One int per step gives each add a distinct address. The vector does not grow, so the addresses
  // hold, and data size 0 keeps the tree from owning them.
  std::vector<int> values(4000);
  std::uniform_int_distribution<int> operation(0, 99);
  for (int step = 0; step < 4000; ++step) {
    const TVqSortedTreeKey key = RandomKey(random);
    const int op = operation(random);
    if (op < 45) {
      int* value = &values[static_cast<size_t>(step)];
      // For an existing key, emplace keeps the map's old value; later look-ups show whether the
      // tree kept its old value too.
      const bool added = model.emplace(PackKey(key), value).second;
      ASSERT_EQ(t.tree.Add(key, value, 0), added) << "step " << step;
    } else if (op < 75) {
      ASSERT_EQ(t.tree.Delete(key), model.erase(PackKey(key)) == 1) << "step " << step;
    } else if (op < 95) {
      const auto found = model.find(PackKey(key));
      ASSERT_EQ(t.tree.Find(key), found == model.end() ? nullptr : found->second);
      ASSERT_EQ(t.tree.Exists(key), found != model.end());
    } else {
      // Iteration in key order through the positional reads.
      int32_t index = 0;
      for (const auto& [model_key, value] : model) {
        ASSERT_EQ(t.tree.ElementData(index), value) << "step " << step;
        ASSERT_EQ(t.tree.ElementKey(index),
                  KeyFromVq(model_key.parts().data(), static_cast<int32_t>(model_key.size())))
            << "step " << step;
        ++index;
      }
    }
    // The check visits the whole tree, so it runs only on every 50th step and once after the loop.
    if (step % 50 == 0) CheckStructure(t, model.size());
  }
  CheckStructure(t, model.size());
}

TEST(SortedTreeModelTest, MatchesAReferenceMap) {
  struct Run {
    uint32_t seed;
    bool case_sensitive;
    int32_t chunk_size;
  };
  // Chunk sizes from one node per block to 500, with both case rules, exercise block changes at
  // different rates.
  const Run runs[] = {{1, true, 500}, {2, false, 16}, {3, true, 1}, {4, false, 3}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.seed);
    RunModel(run.seed, run.case_sensitive, run.chunk_size);
  }
}

}  // namespace
}  // namespace framework
