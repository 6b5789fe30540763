#include "setup/text/hashed_string_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "setup/text/exceptions.h"

namespace qex {
namespace {

TEST(HashedStringListTest, IndexOfFindsTheFirstLineIgnoringAsciiCase) {
  HashedStringList list({"{ab-12}", "x", "{AB-12}", "\xC4"});
  list.Add("X");
  EXPECT_EQ(list.IndexOf("{AB-12}"), 0);
  EXPECT_EQ(list.IndexOf("X"), 1);
  EXPECT_EQ(list.IndexOf("\xC4"), 3);
  EXPECT_EQ(list.IndexOf("\xE4"), -1) << "only ASCII letters fold";
  EXPECT_EQ(list.IndexOf("missing"), -1);
  EXPECT_EQ(list.Count(), 5);
}

// The first line of a text is found whether its length was indexed before the lines came (with
// too little room), after some of them (by a look-up), or not before the look-ups; also in a
// copy and after a move.
TEST(HashedStringListTest, IndexesKeepTheFirstLineAsLinesAreAdded) {
  const auto text = [](int i) {
    char line[8];
    std::snprintf(line, sizeof line, "%c%03d", i < 50 ? 'k' : 'K', i % 50);
    return std::string(line);
  };
  for (int indexed_at : {0, 30, -1}) {
    SCOPED_TRACE(indexed_at);
    HashedStringList list;
    for (int i = 0; i < 100; ++i) {
      if (i == 0 && indexed_at == 0) list.IndexLength(4, 2);
      if (i == indexed_at && i > 0) EXPECT_EQ(list.IndexOf("K001"), 2);
      list.Add(text(i));
      list.Add("other " + std::to_string(i));
    }
    const HashedStringList copy = list;
    const HashedStringList moved = std::move(list);
    for (const HashedStringList* each : {&copy, &moved}) {
      for (int i = 0; i < 50; ++i) EXPECT_EQ(each->IndexOf(text(i + 50)), 2 * i) << i;
      EXPECT_EQ(each->IndexOf("k050"), -1);
      EXPECT_EQ(each->IndexOf("OTHER 99"), 199);
    }
  }
}

TEST(HashedStringListTest, GetOutsideTheListRaisesTheIndexError) {
  HashedStringList list({"a"});
  EXPECT_EQ(list.Get(0), "a");
  for (long long index : {-1LL, 1LL}) {
    try {
      list.Get(index);
      ADD_FAILURE() << index;
    } catch (const EStringListError& error) {
      EXPECT_EQ(std::string(error.what()),
                "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
}

}  // namespace
}  // namespace qex
