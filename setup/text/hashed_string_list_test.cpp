#include "setup/text/hashed_string_list.h"

#include <gtest/gtest.h>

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
