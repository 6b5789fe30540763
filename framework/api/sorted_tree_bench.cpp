// One million inserts and look-ups in a sorted tree (through its interface, as module
// libraries use it) beside std::map with the same key order; prints both times and the ratio.
//   qex_sorted_tree_bench [count]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "framework/api/key_compare.h"
#include "framework/api/sorted_tree.h"
#include "framework/api/sorted_tree_client.h"

namespace {

using framework::TVqSortedTreeKey;
using framework::Variant;

struct KeyLess {
  bool operator()(const TVqSortedTreeKey& a, const TVqSortedTreeKey& b) const {
    return framework::CompareKeys(a, b, true, b) < 0;
  }
};

template <class F>
double Seconds(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  std::vector<TVqSortedTreeKey> keys;
  keys.reserve(order.size());
  for (int value : order) keys.push_back({Variant::Integer(value / 10), Variant::Word(value % 10)});

  framework::ComPtr<IUnknown> object;
  framework::CheckResult(framework::CreateSortedTree(object.Put()));
  framework::SortedTreeClient tree(
      object.As<framework::IVqSortedTree>(framework::IID_IVqSortedTree));
  std::map<TVqSortedTreeKey, void*, KeyLess> reference;

  size_t found = 0;
  const double tree_inserts = Seconds([&] {
    for (const auto& key : keys) tree.Add(key, nullptr, 0);
  });
  const double tree_lookups = Seconds([&] {
    for (const auto& key : keys) found += tree.Exists(key) ? 1 : 0;
  });
  const double map_inserts = Seconds([&] {
    for (const auto& key : keys) reference.emplace(key, nullptr);
  });
  const double map_lookups = Seconds([&] {
    for (const auto& key : keys) found += reference.count(key);
  });
  const double tree_seconds = tree_inserts + tree_lookups;
  const double map_seconds = map_inserts + map_lookups;
  if (found != 2 * keys.size()) {
    std::fprintf(stderr, "look-ups missed elements\n");
    return 1;
  }
  std::printf(
      "%d inserts and look-ups: sorted tree %.3f s (inserts %.3f s), std::map %.3f s (inserts "
      "%.3f s), ratio %.2f\n",
      count, tree_seconds, tree_inserts, map_seconds, map_inserts, tree_seconds / map_seconds);
  return 0;
}
