#include "setup/archive/entry_path.h"

#include <gtest/gtest.h>

namespace qex::archive {
namespace {

TEST(SafeEntryPath, SplitsNamesThatStayInsideTheTarget) {
  const struct {
    std::u16string name;
    std::vector<std::u16string> components;
  } cases[] = {
      {u"file.txt", {u"file.txt"}},     {u"a/b\\c.txt", {u"a", u"b", u"c.txt"}},
      {u"..a/b..c", {u"..a", u"b..c"}}, {u"CONSOLE.txt", {u"CONSOLE.txt"}},
      {u"COM10", {u"COM10"}},           {u"\u017c\u00f3\u0142w", {u"\u017c\u00f3\u0142w"}},
  };
  for (const auto& c : cases) {
    const auto path = SafeEntryPath(c.name);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, c.components);
  }
}

TEST(SafeEntryPath, RefusesNamesThatEscapeOrNameDevices) {
  for (const std::u16string name : {u"",         u"..",         u"../x",   u"a/../../x",
                                    u"a\\..\\x", u"/abs",       u"\\abs",  u"\\\\server\\share\\x",
                                    u"C:x",      u"C:\\x",      u"a//b",   u"a/",
                                    u"./x",      u"x.",         u"x ",     u"a:stream",
                                    u"what?",    u"a*b",        u"CON",    u"con.txt",
                                    u"Nul",      u"aux.tar.gz", u"prn ",   u"COM1",
                                    u"lpt9.log", u"COM\u00b9",  u"CONIN$", u"dir/NUL.txt",
                                    u"tab\there"}) {
    EXPECT_FALSE(SafeEntryPath(name).has_value()) << std::string(name.begin(), name.end());
  }
}

TEST(DisplayName, UsesBackslashes) { EXPECT_EQ(DisplayName(u"a/b\\c"), u"a\\b\\c"); }

}  // namespace
}  // namespace qex::archive
