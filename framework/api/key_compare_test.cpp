#include "framework/api/key_compare.h"

#include <gtest/gtest.h>

#include "framework/api/testing/tree_testing.h"

namespace framework {
namespace {

using testing::I;
using testing::N;
using testing::PackKey;
using testing::S;
using testing::W;

// Parts of every kind against each other, as a look-up meets them (the searched part decides).
TEST(KeyCompareTest, PartsOfDifferentKindsHaveOneOrder) {
  struct Case {
    Variant a;
    Variant b;
    bool case_sensitive;
    int order;  // of a against b
  };
  const Case cases[] = {
      {N(), I(-5), true, -1},
      {N(), N(), true, 0},
      {Variant(), I(-5), true, -1},  // Empty before every number and text
      {Variant(), W(""), true, -1},
      {W("12"), I(12), true, 0},  // a text against a number as a number
      {W("12"), I(9), true, 1},
      {I(9), W("12"), true, -1},
      {W("-1.5e1"), Variant::Double(-15), true, 0},
      {W("abc"), I(1000000), true, 1},  // a text that reads as no number after every number
      {I(1000000), W("abc"), true, -1},
      {W(""), I(0), true, 1},
      {S("12"), I(9), true, -1},  // an 8-bit string compares as text
      {S("12"), I(12), true, 0},
      {Variant::Currency(25000), Variant::Double(2.5), true, 0},
      {Variant::UInt64(0xFFFF'FFFF'FFFF'FFFF), I(-1), true, 1},
      {W("ab"), W("AB"), false, -1},  // wide texts keep case
      {S("ab"), S("AB"), false, 0},
      {S("ab"), S("AB"), true, -1},
  };
  platform::FakeLocale locale;
  const TextCollation texts(&locale);
  for (const Case& c : cases) {
    SCOPED_TRACE(VarTypeName(c.a.type()) + " " + c.a.ToText() + " / " + VarTypeName(c.b.type()) +
                 " " + c.b.ToText());
    const PackedKey a = PackKey({c.a});
    const PackedKey b = PackKey({c.b});
    const int order = CompareKeys(a.parts(), b.parts(), c.case_sensitive, a.parts(), texts);
    EXPECT_EQ((order > 0) - (order < 0), c.order);
  }
}

}  // namespace
}  // namespace framework
