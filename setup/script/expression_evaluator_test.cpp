/*
 * Pins down the condition language by example: a table pairs expressions with the exact text
 * returned, and two further tests cover the nesting limit and the reading of "$" as a quote.
 */
#include "setup/script/expression_evaluator.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(EvaluateExpressionTest, Table) {
  struct Case {
    const char* expression;
    const char* result;
  };
  // With left-to-right joining, true or false and false gives (true or false) and false, so FALSE;
  // if "and" bound tighter it would be TRUE. The row with ")and (" is valid because the evaluator
  // puts the whole text in parentheses, which pair up with the two inner ones.
  const Case cases[] = {
      // Numbers compare as numbers, anything else byte by byte.
      {R"("10" < "9")", "FALSE"},
      {R"("a10" < "a9")", "TRUE"},
      {R"("10" < "9a")", "TRUE"},
      {R"("+5" = "5")", "TRUE"},
      {R"("-0" = "+0")", "TRUE"},
      {R"("007" = "7")", "TRUE"},
      {R"("-" = "-")", "TRUE"},
      {R"("-5" < "-4")", "TRUE"},
      {R"("-5" < "3")", "TRUE"},
      {R"("a" < "B")", "FALSE"},
      {R"("a" = "A")", "FALSE"},
      {"\"\xE4\" > \"z\"", "TRUE"},
      {R"("" = "")", "TRUE"},
      {R"("" < "0")", "TRUE"},
      // Operands beyond 32 bits still compare as numbers.
      {R"("4294967296" > "4294967295")", "TRUE"},
      {R"("99999999999999999999" > "9")", "TRUE"},
      {R"("-99999999999999999999" < "-9")", "TRUE"},
      {R"("2147483648" = "+2147483648")", "TRUE"},
      // Every operator.
      {R"("1" <> "2")", "TRUE"},
      {R"("2" <= "2")", "TRUE"},
      {R"("3" >= "2")", "TRUE"},
      {R"("3" > "2")", "TRUE"},
      {R"("3"="3")", "TRUE"},
      {R"("a ""q"" b" = "a ""q"" b")", "TRUE"},
      // Connectives apply from left to right, without precedence.
      {R"("a" = "a" or "b" = "c" and "x" = "y")", "FALSE"},
      {R"("x" = "y" and "b" = "c" or "a" = "a")", "TRUE"},
      {R"(("a" = "a") and ("b" = "b"))", "TRUE"},
      {R"(  ( ( "a" = "a" ) )  )", "TRUE"},
      {R"("a" = "a")and ("b" = "b")", "TRUE"},
      // Errors.
      {R"("a" = "a" AND "b" = "b")", "ERROR"},
      {R"("a" = "a" and("b" = "b"))", "ERROR"},
      {R"("a" ~ "b")", "ERROR"},
      {"", "ERROR"},
      {"   ", "ERROR"},
      {R"(a = "a")", "ERROR"},
      {R"("a" = a)", "ERROR"},
      {R"("a = "a")", "ERROR"},
      {R"(("a" = "a")", "ERROR"},
      {R"("a" = "a"))", "ERROR"},
      {R"("a" = "a" "b" = "b")", "ERROR"},
      {R"("a" = "a" or)", "ERROR"},
      {R"("a" == "a")", "ERROR"},
      {"\"a\"\t=\t\"a\"", "ERROR"},
      {R"("1" = "1" or "2" ! "2")", "ERROR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EvaluateExpression(c.expression), c.result) << c.expression;
  }
}

TEST(EvaluateExpressionTest, NestingDepthIsBounded) {
  auto nested = [](int depth) {
    return std::string(depth, '(') + R"("a" = "a")" + std::string(depth, ')');
  };
  // The evaluator's own pair of parentheses takes one level, so 255 pairs here reach the limit of
  // 256 exactly.
  EXPECT_EQ(EvaluateExpression(nested(kMaxExpressionNesting - 1)), "TRUE");
  // Without the limit, this text would recurse 100000 levels deep.
  EXPECT_EQ(EvaluateExpression(nested(100000)), "ERROR");
}

TEST(ValidateExpressionTest, DollarsBecomeQuotes) {
  EXPECT_TRUE(ValidateExpression("$NAME$ = \"x\""));
  EXPECT_TRUE(ValidateExpression("$A$ < $B$ or $C$ = \"1\""));
  // The lone "$" opens an operand that ends at the quote before x. That makes x the operator, and
  // the last quote opens an operand that is never closed.
  EXPECT_FALSE(ValidateExpression("$NAME = \"x\""));
  EXPECT_FALSE(ValidateExpression("NAME = \"x\""));
}

}  // namespace
}  // namespace qex
