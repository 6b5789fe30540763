/*
 * Checks comma text in both directions with tables of cases, then writes one list and reads it
 * back, which must give the same items.
 */
#include "setup/text/comma_text.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

using Items = std::vector<std::string>;

TEST(CommaTextTest, Writes) {
  struct Case {
    Items items;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "b"}, "a,b"},
      {{"a b"}, "\"a b\""},
      {{"a,b"}, "\"a,b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"l1\r\nl2"}, "\"l1\r\nl2\""},
      {{"", "x", ""}, ",x,"},
      {{"tab\there"}, "\"tab\there\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToCommaText(c.items), c.text);
}

TEST(CommaTextTest, Reads) {
  struct Case {
    std::string text;
    Items items;
  };
  const Case cases[] = {
      {"", {}},
      {"a,b", {"a", "b"}},
      {"  a , b  ", {"a", "b"}},
      {"a b", {"a", "b"}},  // unquoted blanks split items
      {"a,,b", {"a", "", "b"}},
      {",", {"", ""}},
      {"a,", {"a", ""}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"l1\r\nl2\",x", {"l1\r\nl2", "x"}},
      {"\"open", {"open"}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(FromCommaText(c.text), c.items) << c.text;
}

TEST(CommaTextTest, RoundTripsAwkwardItems) {
  // Empty items stand first, in the middle and last because the reader meets them differently: the
  // last exists only through the comma at the end of the text. The \xE9 bytes are negative where
  // char is signed, so they exercise the unsigned comparisons in the writer and the reader.
  const Items items = {"", "plain", "with blank", "a,b", "\"q\"", "cr\r\nlf", "", "\xE9t\xE9", ""};
  EXPECT_EQ(FromCommaText(ToCommaText(items)), items);
}

}  // namespace
}  // namespace qex
