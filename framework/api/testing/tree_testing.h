#pragma once

// Helpers of the sorted-tree tests: new trees, short key builders, structural checks.

#include <cmath>
#include <string>
#include <vector>

#include "framework/api/key_compare.h"
#include "framework/api/packed_key.h"
#include "framework/api/sorted_tree.h"
#include "framework/api/sorted_tree_client.h"
#include "platform/fake/fake_locale.h"

namespace framework::testing {

inline Variant I(int32_t value) { return Variant::Integer(value); }
inline Variant S(std::string value) { return Variant::String(std::move(value)); }
inline Variant W(std::string value) { return Variant::OleStr(std::move(value)); }
inline Variant N() { return Variant::Null(); }

// A new tree object and the client over its IVqSortedTree, its texts ordered by a fake locale.
struct TestTree {
  explicit TestTree(int32_t chunk_size = 500,
                    platform::FakeCollation collation = platform::FakeCollation::kPolish)
      : locale(LocaleOf(collation)),
        object(MakeVqObject<TVqSortedTree>(chunk_size, &locale)),
        tree(ComPtr<IVqSortedTree>(static_cast<IVqSortedTree*>(object.get()))) {}

  static platform::FakeLocale LocaleOf(platform::FakeCollation collation) {
    platform::FakeLocale locale;
    locale.collation = collation;
    return locale;
  }

  platform::FakeLocale locale;
  ComPtr<TVqSortedTree> object;
  SortedTreeClient tree;
};

// A key in the form a tree keeps it.
inline PackedKey PackKey(const TVqSortedTreeKey& key) {
  const VqKeyArgument argument(key);
  std::vector<VqVariant> parts;
  for (int32_t i = 0; i < argument.size(); ++i) {
    parts.push_back(NormalizedVqVariant(argument.data()[i]));
  }
  return PackedKey(parts);
}

// The order of a tree's keys, for reference maps (std::map<PackedKey, ...>) beside a tree.
struct PackedKeyLess {
  bool case_sensitive;
  const TextCollation* texts;
  bool operator()(const PackedKey& a, const PackedKey& b) const {
    return CompareKeys(a.parts(), b.parts(), case_sensitive, b.parts(), *texts) < 0;
  }
};

// Checks links, balances and order below `node`; returns the subtree's height, or -1 with
// `error` set.
inline int CheckSubtree(const TVqNode* node, const TVqNode* parent, std::string& error) {
  if (node == nullptr) return 0;
  if (node->Parent != parent) error = "parent link";
  const int left = CheckSubtree(node->Left, node, error);
  const int right = CheckSubtree(node->Right, node, error);
  if (left < 0 || right < 0) return -1;
  if (node->Balance != left - right) error = "balance field";
  if (left - right > 1 || right - left > 1) error = "not balanced";
  return error.empty() ? 1 + std::max(left, right) : -1;
}

// The AVL bound: height < 1.4405 log2(n + 2) - 0.3277.
inline bool WithinAvlBound(int height, int count) {
  return height <= 1.4405 * std::log2(count + 2.0) - 0.3277;
}

}  // namespace framework::testing
