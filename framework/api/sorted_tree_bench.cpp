// One million inserts and look-ups in a sorted tree (through its interface, as module
// libraries use it) beside std::map with the same key order; prints both times and the ratio.
//   qex_sorted_tree_bench [count [both|tree|map [integers|texts]]]
// "tree" or "map" runs one side only (for timing two processes in pairs); the keys are an
// Integer and a Word, or a Polish text and an Integer.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <string>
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

// The keys in a shuffled order: (Integer, Word) or (text, Integer), ten to each first part.
std::vector<TVqSortedTreeKey> BenchKeys(int count, bool texts) {
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  std::vector<TVqSortedTreeKey> keys;
  keys.reserve(order.size());
  for (int value : order) {
    if (texts) {
      keys.push_back({Variant::String("Kowalczyk-Źdźbło " + std::to_string(value / 10)),
                      Variant::Integer(value % 10)});
    } else {
      keys.push_back({Variant::Integer(value / 10), Variant::Word(value % 10)});
    }
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const std::string sides = argc > 2 ? argv[2] : "both";
  const bool texts = argc > 3 && std::string(argv[3]) == "texts";
  const std::vector<TVqSortedTreeKey> keys = BenchKeys(count, texts);

  size_t found = 0;
  size_t expected = 0;
  double tree_inserts = 0;
  double tree_seconds = 0;
  if (sides != "map") {
    framework::ComPtr<IUnknown> object;
    framework::CheckResult(framework::CreateSortedTree(object.Put()));
    framework::SortedTreeClient tree(
        object.As<framework::IVqSortedTree>(framework::IID_IVqSortedTree));
    tree_inserts = Seconds([&] {
      for (const auto& key : keys) tree.Add(key, nullptr, 0);
    });
    tree_seconds = tree_inserts + Seconds([&] {
                     for (const auto& key : keys) found += tree.Exists(key) ? 1 : 0;
                   });
    expected += keys.size();
  }
  double map_inserts = 0;
  double map_seconds = 0;
  if (sides != "tree") {
    std::map<TVqSortedTreeKey, void*, KeyLess> reference;
    map_inserts = Seconds([&] {
      for (const auto& key : keys) reference.emplace(key, nullptr);
    });
    map_seconds = map_inserts + Seconds([&] {
                    for (const auto& key : keys) found += reference.count(key);
                  });
    expected += keys.size();
  }
  if (found != expected) {
    std::fprintf(stderr, "look-ups missed elements\n");
    return 1;
  }
  std::printf(
      "%d inserts and look-ups: sorted tree %.3f s (inserts %.3f s), std::map %.3f s (inserts "
      "%.3f s), ratio %.2f\n",
      count, tree_seconds, tree_inserts, map_seconds, map_inserts,
      map_seconds > 0 ? tree_seconds / map_seconds : 0.0);
  return 0;
}
