// One million inserts and look-ups in a sorted tree (through its interface, as module
// libraries use it) beside std::map with the same key order; prints both times and the ratio.
//   qex_sorted_tree_bench [count [both|tree|map [integers|texts]]]
// "tree" or "map" runs one side only (for timing two processes in pairs); the keys are an
// Integer and a Word, or a Polish text and an Integer. Texts compare by the user's locale (on
// Windows), or by the fake locale's Polish order (elsewhere).

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "framework/api/key_compare.h"
#include "framework/api/packed_key.h"
#include "framework/api/sorted_tree.h"
#include "framework/api/sorted_tree_client.h"
#ifdef _WIN32
#include "platform/win32/win32_locale.h"
#else
#include "platform/fake/fake_locale.h"
#endif

namespace {

using framework::PackedKey;
using framework::TVqSortedTreeKey;
using framework::Variant;
using framework::VqVariant;
using Parts = std::span<const VqVariant>;

// The map's order: the tree's comparison over keys in the form the tree keeps them; a look-up
// compares the caller's parts where they are, as the tree's does.
struct KeyLess {
  using is_transparent = void;
  const framework::TextCollation* texts;
  int Compare(Parts a, Parts b, Parts decisive) const {
    return framework::CompareKeys(a, b, true, decisive, *texts);
  }
  bool operator()(const PackedKey& a, const PackedKey& b) const {
    return Compare(a.parts(), b.parts(), b.parts()) < 0;
  }
  bool operator()(Parts a, const PackedKey& b) const { return Compare(a, b.parts(), a) < 0; }
  bool operator()(const PackedKey& a, Parts b) const { return Compare(b, a.parts(), b) > 0; }
};

// A key as the tree reads it from its interface: parts normalized, texts where they are.
class ReadKey {
 public:
  explicit ReadKey(const TVqSortedTreeKey& key) : argument_(key) {
    for (int32_t i = 0; i < argument_.size(); ++i) {
      parts_[static_cast<size_t>(i)] = framework::NormalizedVqVariant(argument_.data()[i]);
    }
  }
  Parts parts() const { return Parts(parts_.data(), static_cast<size_t>(argument_.size())); }

 private:
  framework::VqKeyArgument argument_;
  std::array<VqVariant, 2> parts_;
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
#ifdef _WIN32
  platform::Win32Locale locale;
#else
  platform::FakeLocale locale;
  locale.collation = platform::FakeCollation::kPolish;
#endif

  size_t found = 0;
  size_t expected = 0;
  double tree_inserts = 0;
  double tree_seconds = 0;
  if (sides != "map") {
    const auto object = framework::MakeVqObject<framework::TVqSortedTree>(500, &locale);
    framework::SortedTreeClient tree(framework::ComPtr<framework::IVqSortedTree>(
        static_cast<framework::IVqSortedTree*>(object.get())));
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
    const framework::TextCollation collation(&locale);
    std::map<PackedKey, void*, KeyLess> reference(KeyLess{&collation});
    map_inserts = Seconds([&] {
      for (const auto& key : keys) reference.emplace(PackedKey(ReadKey(key).parts()), nullptr);
    });
    map_seconds = map_inserts + Seconds([&] {
                    for (const auto& key : keys) {
                      found += reference.find(ReadKey(key).parts()) != reference.end() ? 1 : 0;
                    }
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
