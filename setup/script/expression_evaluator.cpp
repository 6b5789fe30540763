/*
 * Decides a condition in a single pass over its text, computing the result on the way.
 * EvaluateExpression wraps the text in parentheses and starts the parser; Expression joins the
 * results of Term, which goes back into Expression for a parenthesis and otherwise hands over to
 * Comparison. They share one position that only moves forward, and an error found at one level is
 * passed up through the levels above. ValidateExpression runs the same evaluation and looks only
 * for the error.
 */
#include "setup/script/expression_evaluator.h"

#include <algorithm>

namespace qex {
namespace {

constexpr int kFalse = 0;
constexpr int kTrue = 1;
constexpr int kError = -1;

// A sign without digits is no integer, so "-" is compared as text.
bool IsInteger(std::string_view text) {
  const size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  return text.size() > sign && text.find_first_not_of("0123456789", sign) == std::string_view::npos;
}

// Compares two integers of any length: negative, zero or positive as a < b, a = b, a > b.
int CompareIntegers(std::string_view a, std::string_view b) {
  auto split = [](std::string_view text, bool& negative) {
    // Reading text[0] needs a text that IsInteger has accepted, as such a text has at least one
    // digit.
    negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    const size_t digit = text.find_first_not_of('0');
    text.remove_prefix(digit == std::string_view::npos ? text.size() : digit);
    // Zero has no digits left at this point; clearing its sign makes "-0" equal to "+0".
    if (text.empty()) negative = false;
    return text;
  };
  bool a_negative = false;
  bool b_negative = false;
  const std::string_view a_digits = split(a, a_negative);
  const std::string_view b_digits = split(b, b_negative);
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  // Without leading zeros, more digits mean a larger number ("10" over "9"), and equally long
  // digits sort as text just as they do by value. Nothing is converted, so no length can overflow.
  int magnitude = a_digits.size() != b_digits.size() ? (a_digits.size() < b_digits.size() ? -1 : 1)
                                                     : a_digits.compare(b_digits);
  return a_negative ? -magnitude : magnitude;
}

int Compare(std::string_view op, int order) {
  if (op == "=") return order == 0;
  if (op == "<>") return order != 0;
  if (op == "<") return order < 0;
  if (op == "<=") return order <= 0;
  if (op == ">") return order > 0;
  if (op == ">=") return order >= 0;
  return kError;
}

// Consumes the text from the left; no tokens or trees are built.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  int Expression(int depth) {
    // Bounds the recursion, and with it the stack that a long run of "(" can take.
    if (depth > kMaxExpressionNesting) return kError;
    int result = Term(depth);
    while (result != kError) {
      SkipBlanks();
      if (AtEnd() || text_[pos_] == ')') break;
      const std::string_view connective = Word();
      // The right side is read even when the left one already decides the result, so a syntax
      // error in it still counts.
      const int right = Term(depth);
      if (right == kError) return kError;
      if (connective == "and") {
        result = (result == kTrue && right == kTrue) ? kTrue : kFalse;
      } else if (connective == "or") {
        result = (result == kTrue || right == kTrue) ? kTrue : kFalse;
      } else {
        return kError;
      }
    }
    return result;
  }

 private:
  void SkipBlanks() {
    while (!AtEnd() && text_[pos_] == ' ') ++pos_;
  }

  // The characters up to the next blank or double quote.
  std::string_view Word() {
    // A parenthesis does not end a word: "and(" is read as one word and then matches no
    // connective.
    const size_t start = pos_;
    while (!AtEnd() && text_[pos_] != ' ' && text_[pos_] != '"') ++pos_;
    return text_.substr(start, pos_ - start);
  }

  bool Operand(std::string& out) {
    if (AtEnd() || text_[pos_] != '"') return false;
    ++pos_;
    for (;;) {
      if (AtEnd()) return false;
      const char c = text_[pos_++];
      if (c != '"') {
        out.push_back(c);
      } else if (!AtEnd() && text_[pos_] == '"') {
        out.push_back('"');
        ++pos_;
      } else {
        return true;
      }
    }
  }

  int Term(int depth) {
    SkipBlanks();
    if (AtEnd() || text_[pos_] != '(') return Comparison();
    ++pos_;
    const int result = Expression(depth + 1);
    if (result == kError) return kError;
    SkipBlanks();
    if (AtEnd() || text_[pos_] != ')') return kError;
    ++pos_;
    return result;
  }

  int Comparison() {
    std::string left;
    std::string right;
    if (!Operand(left)) return kError;
    SkipBlanks();
    const std::string_view op = Word();
    SkipBlanks();
    if (!Operand(right)) return kError;
    SkipBlanks();
    const int order = IsInteger(left) && IsInteger(right) ? CompareIntegers(left, right)
                                                          : std::string_view(left).compare(right);
    return Compare(op, order);
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string EvaluateExpression(std::string_view text) {
  // The parser keeps only a view, so this string has to live as long as the parser does.
  const std::string wrapped = "(" + std::string(text) + ")";
  Parser parser(wrapped);
  const int result = parser.Expression(0);
  // A surplus ")" stops Expression before the end of the text, which is why the position is
  // checked as well.
  if (result == kError || !parser.AtEnd()) return "ERROR";
  return result == kTrue ? "TRUE" : "FALSE";
}

bool ValidateExpression(std::string_view text) {
  std::string quoted(text);
  std::replace(quoted.begin(), quoted.end(), '$', '"');
  // A condition that evaluates to "FALSE" is still valid.
  return EvaluateExpression(quoted) != "ERROR";
}

}  // namespace qex
