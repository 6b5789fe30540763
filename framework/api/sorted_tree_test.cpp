/*
 * Exercises the sorted trees through their client, and through the raw interface where a test
 * needs exact variant bytes, callbacks or reference counts. Most tests build a TestTree, add keys
 * in an order other than the sorted one and read them back by position or by key. Values are
 * usually addresses of local ints added with data size 0, so the tree hands them back without
 * owning them. The tests cover ordering and text rules, type checks, error texts, release of
 * values, node stability and the tree of interfaces.
 */
#include "framework/api/sorted_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/api/testing/tree_testing.h"
#include "unicode/utf8.h"

namespace framework {
namespace {

using testing::CheckSubtree;
using testing::I;
using testing::N;
using testing::S;
using testing::TestTree;
using testing::W;

// Gives the text of a VqError, or a marker when nothing was thrown, so a missing error shows up as
// a text mismatch. Exceptions of other types pass through.
std::string ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const VqError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(SortedTreeTest, OrdersNullFirstThenShorterKeysFirst) {
  TestTree t;
  int values[4] = {};
  EXPECT_TRUE(t.tree.Add({I(1), S("a")}, &values[0], 0));
  EXPECT_TRUE(t.tree.Add({I(1)}, &values[1], 0));
  EXPECT_TRUE(t.tree.Add({N(), S("z")}, &values[2], 0));
  EXPECT_TRUE(t.tree.Add({I(0), S("b")}, &values[3], 0));
  ASSERT_EQ(t.tree.Count(), 4);
  // The order is {Null, "z"}, {0, "b"}, {1}, {1, "a"}: the first part decides before the text
  // does, and a key that is the beginning of another comes before it.
  EXPECT_EQ(t.tree.ElementData(0), &values[2]);
  EXPECT_EQ(t.tree.ElementData(1), &values[3]);
  EXPECT_EQ(t.tree.ElementData(2), &values[1]);
  EXPECT_EQ(t.tree.ElementData(3), &values[0]);
  EXPECT_EQ(t.tree.ElementKey(3), (TVqSortedTreeKey{I(1), S("a")}));
  EXPECT_EQ(t.tree.ElementID(3, 1), S("a"));
}

TEST(SortedTreeTest, CaseRuleAppliesToStringsOnly) {
  struct Case {
    bool case_sensitive;
    Variant first;
    Variant second;
    bool second_added;
  };
  const Case cases[] = {
      {true, S("abc"), S("ABC"), true},
      {false, S("abc"), S("ABC"), false},
      {false, S("żółw"), S("ŻÓŁW"), false},
      {false, W("abc"), W("ABC"), true},  // wide strings always keep case
  };
  for (const Case& c : cases) {
    TestTree t;
    t.tree.SetCaseSensitive(c.case_sensitive);
    EXPECT_TRUE(t.tree.Add({c.first}, nullptr, 0));
    // A false result means that the two texts count as one key under this rule.
    EXPECT_EQ(t.tree.Add({c.second}, nullptr, 0), c.second_added) << c.second.text();
    // Holds in each row: the second text is either an element of its own or equal to the first.
    EXPECT_TRUE(t.tree.Exists({c.second}));
  }
}

// Each row: texts in the order a tree of 8-bit strings lists them, added in reverse; a tree that
// ignores case finds each by its other case.
TEST(SortedTreeTest, TextsSortByTheUserLocale) {
  using platform::FakeCollation;
  struct Case {
    FakeCollation collation;
    bool case_sensitive;
    bool wide;
    std::vector<std::string> ordered;
  };
  // Polish treats ą as a letter after a, so "ac" comes before "ąb"; English treats it as an
  // accented a, so "ąb" comes before "ac". In the same way "zz" stands before "źa" in Polish and
  // after it in English.
  const Case cases[] = {
      {FakeCollation::kPolish,
       true,
       false,
       {"ab", "Ab", "ac", "ąb", "lc", "łb", "zz", "źa", "ża", "Ża"}},
      {FakeCollation::kEnglish,
       true,
       false,
       {"ab", "Ab", "ąb", "ac", "łb", "lc", "źa", "ża", "Ża", "zz"}},
      {FakeCollation::kPolish, false, false, {"Ab", "ac", "ąb", "LC", "łb", "zz", "żA"}},
      {FakeCollation::kEnglish, false, false, {"Ab", "ąb", "ac", "łb", "LC", "żA", "zz"}},
      // Wide texts keep their case whatever the tree's rule.
      {FakeCollation::kPolish, false, true, {"ab", "Ab", "ac", "ąb", "lc", "łb", "zz", "ża", "Ża"}},
      {FakeCollation::kEnglish,
       false,
       true,
       {"ab", "Ab", "ąb", "ac", "łb", "lc", "ża", "Ża", "zz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.collation == FakeCollation::kPolish ? "pl" : "en")
                                      << (c.case_sensitive ? " with case" : " ignoring case")
                                      << (c.wide ? " wide" : ""));
    const auto part = [&c](const std::string& text) { return c.wide ? W(text) : S(text); };
    TestTree t(500, c.collation);
    t.tree.SetCaseSensitive(c.case_sensitive);
    // The unsigned index is tested before it is lowered, so the loop ends after element 0.
    for (size_t i = c.ordered.size(); i-- > 0;) {
      EXPECT_TRUE(t.tree.Add({part(c.ordered[i])}, nullptr, 0));
    }
    for (size_t i = 0; i < c.ordered.size(); ++i) {
      EXPECT_EQ(t.tree.ElementID(static_cast<int32_t>(i), 0), part(c.ordered[i])) << i;
      // With case kept, the upper-case form is a different key and need not be in the tree.
      if (c.case_sensitive || c.wide) continue;
      const std::string upper =
          unicode::Utf16ToUtf8(t.locale.UpperCaseUtf16(unicode::Utf8ToUtf16(c.ordered[i])));
      EXPECT_TRUE(t.tree.Exists({part(upper)})) << upper;
    }
  }
}

// A look-up part of another kind than the tree's: an 8-bit string compares as text, a wide text
// as the number it reads as (with the locale's decimal separator); a text that reads as no
// number finds none.
TEST(SortedTreeTest, LookUpsOfOtherKindsCompareAsTheVariantsDo) {
  struct Case {
    std::string decimal_separator;
    TVqSortedTreeKey key;
    int found;  // index of the element found, -1 for none
  };
  // With keys 2, 12 and 100, the wide "1e2" reads as 100 and finds index 2. The 8-bit "12.0"
  // compares as text with "12" and finds nothing, while the wide "12.0" equals 12 only when the
  // decimal separator is a point.
  const Case cases[] = {
      {".", {W("12")}, 1},    {".", {W(" 12 ")}, 1},           {".", {W("12.0")}, 1},
      {".", {W("1e2")}, 2},   {".", {W("abc")}, -1},           {".", {W("12abc")}, -1},
      {".", {S("12")}, 1},    {".", {S("12.0")}, -1},          {",", {W("12,0")}, 1},
      {",", {W("12.0")}, -1}, {".", {Variant::Double(12)}, 1}, {".", {Variant::Byte(2)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key[0].ToText() + " " + c.decimal_separator);
    platform::FakeLocale locale;
    locale.formats.decimal_separator = c.decimal_separator;
    ComPtr<TVqSortedTree> object = MakeVqObject<TVqSortedTree>(500, &locale);
    SortedTreeClient tree(ComPtr<IVqSortedTree>(static_cast<IVqSortedTree*>(object.get())));
    int values[3] = {};
    const int32_t keys[3] = {2, 12, 100};
    for (int i = 0; i < 3; ++i) tree.Add({I(keys[i])}, &values[i], 0);
    EXPECT_EQ(tree.Find(c.key), c.found < 0 ? nullptr : &values[c.found]);
  }
}

// Keys cross the interface whole and keep their order whatever their parts: unsigned integers
// beyond the signed range, texts longer than a key argument's own buffer, several texts in one
// key, characters beyond the basic plane.
TEST(SortedTreeTest, KeysKeepTheirOrderAndTextsWhateverTheirSize) {
  const std::string long_text(300, 'x');
  // Each group lists its keys in ascending order. In the LongWord group the second parts run the
  // other way, so the first part has to decide. In the last group the third key is the shortest
  // but still the greatest, because its ninth part is 10 against 9.
  const std::vector<std::vector<TVqSortedTreeKey>> ascending_groups = {
      {{Variant::UInt64(1)},
       {Variant::UInt64(0x7FFF'FFFF'FFFF'FFFF)},
       {Variant::UInt64(0xFFFF'FFFF'FFFF'FFFF)}},
      {{Variant::LongWord(7), I(2)}, {Variant::LongWord(0xFFFF'FFFF), I(1)}},
      {{I(-5), S("b")}, {I(-5), S("c")}, {I(3), S("a")}},
      {{S("a"), S(long_text)},
       {S("a" + long_text), S("b")},
       {S(long_text + "😀"), S("żółw😀"), S("ą")}},
      {{I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8), I(9), S("a")},
       {I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8), I(9), S("b")},
       {I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8), I(10)}},
  };
  for (const auto& keys : ascending_groups) {
    TestTree t;
    std::vector<int> values(keys.size());
    // Added from the last key to the first, so the expected order cannot come from the order of
    // the adds.
    for (size_t i = keys.size(); i-- > 0;) EXPECT_TRUE(t.tree.Add(keys[i], &values[i], 0));
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(t.tree.ElementKey(static_cast<int32_t>(i)), keys[i]) << i;
      EXPECT_EQ(t.tree.Find(keys[i]), &values[i]) << i;
    }
  }
}

// A caller's part may carry other bytes beyond its type's width, and a text part a null BSTR:
// the tree reads them as the values they stand for.
TEST(SortedTreeTest, PartsAreReadByTheirTypesOwnBytes) {
  struct Case {
    Variant clean;
    VqVariant raw;
  };
  const auto raw = [](uint16_t type, int64_t bits) {
    VqVariant part{};
    part.vt = type;
    part.integer = bits;
    return part;
  };
  const auto raw_real = [](uint16_t type, double value) {
    VqVariant part{};
    part.vt = type;
    part.real = value;
    return part;
  };
  // The low bytes carry the value: 0x12345678FFFFFFFB ends in the four bytes FFFFFFFB, which is
  // -5, and 0x1C8 ends in C8, which is 200. The Boolean 0x100 has a zero low byte and still counts
  // as true, and the double 0.1 must match once narrowed to a Single.
  const Case cases[] = {
      {I(-5), raw(kVarInteger, 0x1234'5678'FFFF'FFFB)},
      {Variant::Smallint(-2), raw(kVarSmallint, 0x7777'0000'0000'FFFE)},
      {Variant::ShortInt(-1), raw(kVarShortInt, 0x1FF)},
      {Variant::Byte(200), raw(kVarByte, 0x1C8)},
      {Variant::Word(65535), raw(kVarWord, -1)},
      {Variant::LongWord(0xFFFF'FFFF), raw(kVarLongWord, -1)},
      {Variant::Boolean(true), raw(kVarBoolean, 0x100)},
      {Variant::Single(0.1f), raw_real(kVarSingle, 0.1)},
      {S(""), raw(kVarString, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VarTypeName(c.clean.type()));
    TestTree t;
    int value = 0;
    ASSERT_TRUE(t.tree.Add({c.clean}, &value, 0));
    // Called on the interface itself, since the client takes only Variants and could not pass
    // these raw bits.
    EXPECT_EQ(t.tree.get()->Find(&c.raw, 1), &value);
    EXPECT_EQ(t.tree.get()->Exists(&c.raw, 1), 1);
    // Starts as 1 so that the 0 checked below must have been written by Add.
    VqBool added = 1;
    EXPECT_EQ(t.tree.get()->Add(&c.raw, 1, nullptr, 0, &added), S_OK);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(t.tree.ElementID(0, 0), c.clean);
  }
}

TEST(SortedTreeTest, KeyPositionsKeepTheTypeTheyWereGiven) {
  TestTree t;
  // Leaves position 0 open, because its part is Null, and sets position 1 to Integer. The next key
  // then makes position 0 a String.
  EXPECT_TRUE(t.tree.Add({N(), I(5)}, nullptr, 0));
  EXPECT_TRUE(t.tree.Add({S("x"), I(6)}, nullptr, 0));
  EXPECT_EQ(ErrorOf([&] {
              t.tree.Add({I(7), I(8)}, nullptr, 0);
            }),
            "IVqSortedTree - argumenty różnych typów w identyfikatorze: [String], [Integer].");
  // The refused key left no element behind.
  EXPECT_EQ(t.tree.Count(), 2);
  // A longer key adds the types of its extra positions; Null parts always pass.
  EXPECT_TRUE(t.tree.Add({S("y"), N(), Variant::Word(1)}, nullptr, 0));
  // Position 2 became Word with the key above, so a Byte there is refused even though both are
  // integer types.
  EXPECT_EQ(ErrorOf([&] {
              t.tree.Add({S("z"), I(1), Variant::Byte(1)}, nullptr, 0);
            }),
            "IVqSortedTree - argumenty różnych typów w identyfikatorze: [Word], [Byte].");
  // Clear forgets the types.
  t.tree.Clear();
  // An Integer at position 0, refused before Clear, is accepted now.
  EXPECT_TRUE(t.tree.Add({I(7), I(8)}, nullptr, 0));
}

TEST(SortedTreeTest, PositionalReadsOutOfRangeRaise) {
  TestTree t;
  // The second number in the message is the last valid index, so an empty tree reports -1.
  EXPECT_EQ(ErrorOf([&] { t.tree.ElementData(0); }),
            "Przekroczenie zakresu listy. Odwołanie do elementu 0 z -1.");
  t.tree.Add({I(1), I(2)}, nullptr, 0);
  t.tree.Add({I(2), I(2)}, nullptr, 0);
  EXPECT_EQ(ErrorOf([&] { t.tree.ElementData(2); }),
            "Przekroczenie zakresu listy. Odwołanie do elementu 2 z 1.");
  EXPECT_EQ(ErrorOf([&] { t.tree.ElementKey(-1); }),
            "Przekroczenie zakresu listy. Odwołanie do elementu -1 z 1.");
  const std::string pos_error =
      "IVqSortedTree - ElementID.\n\rZbyt duża wartość parametru \"Pos\".";
  // Index 0 exists, so the error is about the part: the key has two parts, and both 5 and -1 are
  // outside them.
  EXPECT_EQ(ErrorOf([&] { t.tree.ElementID(0, 5); }), pos_error);
  EXPECT_EQ(ErrorOf([&] { t.tree.ElementID(0, -1); }), pos_error);
  EXPECT_EQ(t.tree.ElementID(1, 0), I(2));
}

// Collects released values in order. Record is static because the event holds a plain function
// pointer; the object itself arrives as `self`.
struct FreedValues {
  std::vector<std::pair<void*, int32_t>> freed;
  static void VQ_STDCALL Record(void* self, void* data, int32_t data_size) {
    static_cast<FreedValues*>(self)->freed.emplace_back(data, data_size);
  }
};

TEST(SortedTreeTest, OwnedValuesAreFreedAndATakenKeyLeavesTheValueToTheCaller) {
  TestTree t;
  void* owned = CoTaskMemAlloc(8);
  // A data size other than 0 hands the block over to the tree.
  EXPECT_TRUE(t.tree.Add({I(1)}, owned, 8));
  void* second = CoTaskMemAlloc(8);
  // The add fails on the existing key, so the tree keeps its first value and does not take over
  // the second.
  EXPECT_FALSE(t.tree.Add({I(1)}, second, 8));
  EXPECT_EQ(t.tree.Find({I(1)}), owned);
  CoTaskMemFree(second);               // still the caller's
  EXPECT_TRUE(t.tree.Delete({I(1)}));  // frees `owned` (the sanitizer build checks it)
  EXPECT_FALSE(t.tree.Delete({I(1)}));

  FreedValues events;
  // From here on, values go to the callback instead of being freed, which is why addresses of
  // local variables may be added with a size of 4.
  t.tree.get()->SetOnFreeData(TVqFreeDataEvent{&FreedValues::Record, &events});
  int a = 0, b = 0;
  t.tree.Add({I(1)}, &a, 4);
  t.tree.Add({I(2)}, &b, 0);
  t.tree.Add({I(3)}, nullptr, 4);
  t.tree.Delete({I(2)});
  t.tree.Clear();
  // Delete reports `b` first, even with size 0, and Clear then reports `a`. The element with null
  // data is not reported at all, although 4 was passed as its size.
  const std::vector<std::pair<void*, int32_t>> expected = {{&b, 0}, {&a, 4}};
  EXPECT_EQ(events.freed, expected);
}

TEST(SortedTreeTest, DeletingKeepsOtherValuesAndNodesInPlace) {
  // Seven nodes to a block spread the 200 elements over 29 blocks.
  TestTree t(7);
  std::vector<int> values(200);
  for (int i = 0; i < 200; ++i) t.tree.Add({I(i)}, &values[static_cast<size_t>(i)], 0);
  std::vector<const TVqNode*> nodes;
  // Addresses are taken before the deletes, to show later that rebalancing relinks nodes and does
  // not move elements between them.
  for (int i = 0; i < 200; ++i) nodes.push_back(&t.object->core().GetNode(i));
  for (int i = 0; i < 200; i += 2) EXPECT_TRUE(t.tree.Delete({I(i)}));
  for (int i = 1; i < 200; i += 2) {
    EXPECT_EQ(t.tree.Find({I(i)}), &values[static_cast<size_t>(i)]);
    // With the even keys gone, key i stands at position i / 2: key 5 is at index 2, after 1 and 3.
    EXPECT_EQ(&t.object->core().GetNode(i / 2), nodes[static_cast<size_t>(i)]);
  }
}

TEST(SortedTreeTest, AscendingInsertsStayWithinTheAvlHeight) {
  TestTree t;
  for (int i = 1; i <= 1000; ++i) t.tree.Add({I(i)}, nullptr, 0);
  std::string error;
  const int height = CheckSubtree(t.object->core().Root(), nullptr, error);
  EXPECT_EQ(error, "");
  // Without rotations, ascending keys would form a chain of 1000 levels. The AVL limit, about 1.44
  // * log2(n + 2) - 0.33, gives 14 for 1000 elements.
  EXPECT_LE(height, 14);
}

TEST(SortedTreeTest, CaseRuleCannotChangeUnderElements) {
  TestTree t;
  t.tree.Add({S("abc")}, nullptr, 0);
  t.tree.Add({S("ABC")}, nullptr, 0);
  t.tree.SetCaseSensitive(true);  // the same rule: nothing changes
  // Ignoring case would make the two elements equal, so the change is refused while they are in
  // the tree.
  EXPECT_EQ(ErrorOf([&] { t.tree.SetCaseSensitive(false); }),
            "IVqSortedTree - SetCaseSensitive.\n\rNie można zmienić porównywania wielkości liter "
            "w drzewie, które zawiera elementy.");
  EXPECT_TRUE(t.tree.CaseSensitive());
  EXPECT_TRUE(t.tree.Exists({S("abc")}));
  EXPECT_TRUE(t.tree.Exists({S("ABC")}));
  t.tree.Clear();
  // Allowed now, since an empty tree has no order to keep.
  t.tree.SetCaseSensitive(false);
  EXPECT_FALSE(t.tree.CaseSensitive());
}

// A value's release that looks into the tree finds it without the element being removed.
struct TreeWatcher {
  // A plain pointer that holds no reference; the test's tree must outlive the calls to Record.
  IVqSortedTree* tree;
  std::vector<std::pair<int32_t, bool>> seen;  // count, key still found
  static void VQ_STDCALL Record(void* self, void* data, int32_t) {
    auto* watcher = static_cast<TreeWatcher*>(self);
    // The value's address leads to the int that also served as its key, so the callback can look
    // up the very element being released.
    const VqKeyArgument key({I(*static_cast<int*>(data))});
    watcher->seen.emplace_back(watcher->tree->GetCount(),
                               watcher->tree->Exists(key.data(), key.size()) != 0);
  }
};

TEST(SortedTreeTest, ValueIsReleasedAfterItsElementLeftTheTree) {
  TestTree t;
  TreeWatcher watcher{t.tree.get(), {}};
  t.tree.get()->SetOnFreeData(TVqFreeDataEvent{&TreeWatcher::Record, &watcher});
  int keys[3] = {1, 2, 3};
  for (int& key : keys) t.tree.Add({I(key)}, &key, 0);
  t.tree.Delete({I(2)});
  ASSERT_EQ(watcher.seen.size(), 1u);
  // Two of three elements are left, and key 2 is already gone when its value is released.
  EXPECT_EQ(watcher.seen[0], std::make_pair(2, false));
  // Also empties the tree before `watcher` goes away: it is declared after the tree and so
  // destroyed first.
  t.tree.Clear();
  ASSERT_EQ(watcher.seen.size(), 3u);
  // The count is 0 already at the first release, although another value is still waiting for its
  // own.
  EXPECT_EQ(watcher.seen[1], std::make_pair(0, false));
  EXPECT_EQ(watcher.seen[2], std::make_pair(0, false));
}

// An object that counts its own destruction.
class Probe : public TVqAggregObject {
 public:
  // Takes the counter's address, since the count has to be readable after the object is gone.
  explicit Probe(int* destroyed) : TVqAggregObject(nullptr), destroyed_(destroyed) {}
  ~Probe() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(SortedTreeTest, TreeOfInterfacesHoldsOneReferencePerElement) {
  int destroyed = 0;
  ComPtr<TVqSortedTreeOfInterfaces> object = MakeVqObject<TVqSortedTreeOfInterfaces>(500, nullptr);
  IVqSortedTreeOfInterfaces* tree = object.get();
  {
    // The inner block ends this reference and those of the look-ups, so that afterwards only the
    // tree keeps the object alive.
    ComPtr<Probe> probe = MakeVqObject<Probe>(&destroyed);
    const VqKeyArgument one({I(1)});
    const VqKeyArgument two({I(2)});
    VqBool added = 0;
    ASSERT_EQ(tree->Add(one.data(), one.size(), probe->Identity(), &added), S_OK);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(tree->Add(one.data(), one.size(), probe->Identity(), &added), S_OK);
    EXPECT_EQ(added, 0);
    // One reference is held by `probe` and one by the element; the refused second add left none
    // behind.
    EXPECT_EQ(probe->GetRefCount(), 2);
    tree->Add(two.data(), two.size(), probe->Identity(), &added);

    ComPtr<IUnknown> found;
    tree->Find(one.data(), one.size(), found.Put());
    EXPECT_EQ(found.get(), probe->Identity());
    ComPtr<IUnknown> as_unknown;
    ComPtr<IVqObjectInfo> info;
    tree->FindAs(two.data(), two.size(), IID_IVqObjectInfo, reinterpret_cast<void**>(info.Put()),
                 as_unknown.Put());
    EXPECT_EQ(info.get(), static_cast<IVqObjectInfo*>(probe.get()));
    // A non-null start value shows that the call itself writes the null checked below.
    void* tree_intf = reinterpret_cast<void*>(1);
    ComPtr<IUnknown> element;
    // A missing interface is not a failure here: the call returns S_OK, and the element still
    // comes back as IUnknown.
    EXPECT_EQ(tree->ElementDataAs(0, IID_IVqSortedTree, &tree_intf, element.Put()), S_OK);
    EXPECT_EQ(tree_intf, nullptr);  // Probe has no such interface
    EXPECT_EQ(element.get(), probe->Identity());
    // Two elements make index 2 out of range, and a failing HRESULT is negative.
    EXPECT_LT(tree->ElementData(2, element.Put()), 0);
    EXPECT_EQ(tree->Delete(one.data(), one.size()), 1);
  }
  EXPECT_EQ(destroyed, 0);  // the element with key 2 still holds it
  // Releasing the last reference to the tree also releases the element it still holds.
  object.Reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(SortedTreeTest, FactoriesMakeTreesOfTheirKind) {
  ComPtr<IUnknown> tree;
  ASSERT_EQ(CreateSortedTree(tree.Put()), S_OK);
  EXPECT_TRUE(tree.As<IVqSortedTree>(IID_IVqSortedTree));
  // As gives an empty pointer for an interface the object does not have, which tells the two kinds
  // of tree apart.
  EXPECT_FALSE(tree.As<IVqSortedTreeOfInterfaces>(IID_IVqSortedTreeOfInterfaces));
  ASSERT_EQ(CreateSmallSortedTree(tree.Put()), S_OK);
  EXPECT_TRUE(tree.As<IVqSortedTree>(IID_IVqSortedTree));
  ASSERT_EQ(CreateSortedTreeOfInterfaces(tree.Put()), S_OK);
  EXPECT_TRUE(tree.As<IVqSortedTreeOfInterfaces>(IID_IVqSortedTreeOfInterfaces));
  EXPECT_TRUE(tree.As<IVqAggregObject>(IID_IVqAggregObject));
}

}  // namespace
}  // namespace framework
