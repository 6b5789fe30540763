/*
 * Runs CompareCondition over a table of left side, code, right side and expected result, and
 * prints the three inputs of a row that fails.
 */
#include "setup/statements/flow/condition.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(CompareConditionTest, ComparesNumbersAsNumbersAndTextByCode) {
  struct Case {
    const char* left;
    const char* code;
    const char* right;
    bool result;
  };
  // "010" and "0x10" are read as the numbers 10 and 16, while "10.0" is text. "123" with code 1
  // against "2" is false because two numbers are tested for equality, not containment.
  const Case cases[] = {
      {"10", "0", "010", true},   {"10", "0", "10.0", false},  {"abc", "0", "ABC", false},
      {"123", "1", "2", false},   {"a2b", "1", "2", true},     {"abc", "1", "", true},
      {"10", "2", "9", true},     {"-1", "2", "0", false},     {"b", "2", "abc", true},
      {"\xE4", "2", "z", true},   {"10", "3", "1", false},     {"Hello", "3", "LL", true},
      {"0x10", "4", "16", true},  {"Yes", "4", "yES", true},   {"\xE4", "4", "\xC4", false},
      {"1.10", "6", "1.9", true}, {"1.9", "6", "1.10", false}, {"7", "7", "7", false},
      {"7", "x", "7", false},     {"5", "5", "5", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareCondition(c.left, c.code, c.right), c.result)
        << c.left << " " << c.code << " " << c.right;
  }
}

}  // namespace
}  // namespace qex
