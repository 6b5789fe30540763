/*
 * Runs tables of texts through the splitter and the two source entry readers, covering absent
 * separators and malformed line numbers.
 */
#include "setup/script/statement_source.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(StatementSourceTest, SplitAtSeparator) {
  struct Case {
    const char* text;
    const char* separator;
    const char* head;
    const char* tail;
  };
  const Case cases[] = {
      {"name=value=more", "=", "name", "value=more"},
      {"a::b", "::", "a", "b"},
      {"no separator", "|", "no separator", ""},
      {"end|", "|", "end", ""},
      {"text", "", "text", ""},
  };
  for (const Case& c : cases) {
    // Both outputs start with old text, so a case with an empty tail also proves that the earlier
    // content is cleared.
    std::string head = "old";
    std::string tail = "old";
    SplitAtSeparator(c.text, head, tail, c.separator);
    EXPECT_EQ(head, c.head) << c.text;
    EXPECT_EQ(tail, c.tail) << c.text;
  }
}

TEST(StatementSourceTest, SourcePositions) {
  struct Case {
    const char* entry;
    const char* file;
    int line;
  };
  // "lib.v2.qxs*7*x" is cut at its first "*": the name loses its last extension alone, and "7*x"
  // is no whole number, so the line is 0. "*-3" shows that a negative number is passed through.
  const Case cases[] = {
      {"C:\\src\\main.qxs*42", "main", 42}, {"C:\\src\\lib.v2.qxs*7*x", "lib.v2", 0},
      {"C:\\src\\main.qxs*", "main", 0},    {"C:\\src\\main.qxs*12a", "main", 0},
      {"C:\\src\\main.qxs", "", 0},         {"*-3", "", -3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSourceFileOfStatement(c.entry), c.file) << c.entry;
    EXPECT_EQ(GetSourceLineOfStatement(c.entry), c.line) << c.entry;
  }
}

}  // namespace
}  // namespace qex
