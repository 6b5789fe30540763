/*
 * Splits a text in two, either at the first or last separator or at a character count, and stores
 * the halves in up to two variables. The text and the separator are expanded first; the mode then
 * picks the cutting helper, and trimming comes last. In the counting modes the separator parameter
 * carries the count.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "setup/statements/variables/text_statements.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kParseStringSource[] = "Parse String Action";

using Parts = std::pair<std::string, std::string>;

// Cuts "a.b.c" at "." into "a" and "b.c", or into "a.b" and "c" when the last match counts.
// Without a match the whole text goes left, or right for the last match. An empty separator counts
// as no match, since a plain search would find it at once.
Parts AtSeparator(const std::string& text, const std::string& separator, bool ignore_case,
                  bool last) {
  // Only these copies are lowered. ASCII lowering keeps the length, so positions found here also
  // fit the original text, whose case the parts keep.
  const std::string haystack = ignore_case ? AsciiLowerCase(text) : text;
  const std::string needle = ignore_case ? AsciiLowerCase(separator) : separator;
  const size_t found = needle.empty() ? std::string::npos
                       : last         ? haystack.rfind(needle)
                                      : haystack.find(needle);
  if (found == std::string::npos) return last ? Parts{"", text} : Parts{text, ""};
  return {text.substr(0, found), text.substr(found + separator.size())};
}

// Modes 2 and 3 cut at a count of characters from the start or the end; a count past the text
// takes it whole, one below zero takes nothing.
std::optional<Parts> AtCount(const std::string& text, const std::string& count_text,
                             bool from_end) {
  const std::optional<int32_t> count = TryStrToInt(count_text);
  if (!count) return std::nullopt;
  // Negative counts become 0 before the conversion to an unsigned size, where they would turn
  // huge. For "a.b.c" and 2 from the end, the cut is at 5 - 2 = 3: "a.b" and ".c".
  const size_t n = std::min<size_t>(std::max(*count, 0), text.size());
  const size_t cut = from_end ? text.size() - n : n;
  return Parts{text.substr(0, cut), text.substr(cut)};
}

}  // namespace

void StatementParseString(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string text = ExpandPath(ctx, run.Param(1));
  const std::string separator = ExpandPath(ctx, run.Param(2));
  const std::string mode_text = run.Param(5);
  const std::optional<int32_t> mode = TryStrToInt(mode_text);
  // A mode that is no number fails the statement, while a count that is no number just gives two
  // empty parts.
  if (!mode) throw EConvertError("'" + mode_text + "' is not a valid integer value");
  const bool trim = TextToBool(run.Param(6));
  const bool ignore_case = TextToBool(run.Param(7));
  Parts parts;
  switch (*mode) {
    case 0:
      parts = AtSeparator(text, separator, ignore_case, false);
      break;
    case 1:
      parts = AtSeparator(text, separator, ignore_case, true);
      break;
    case 2:
    case 3:
      parts = AtCount(text, separator, *mode == 3).value_or(Parts{});
      break;
    default:
      break;
  }
  if (trim) parts = {Trim(parts.first), Trim(parts.second)};
  const std::string left = run.Param(3);
  const std::string right = run.Param(4);
  // An empty name drops that part. If both names are the same, the right part remains because it
  // is stored last.
  if (!left.empty()) SetVariable(ctx, AsciiUpperCase(left), parts.first, kParseStringSource);
  if (!right.empty()) SetVariable(ctx, AsciiUpperCase(right), parts.second, kParseStringSource);
}

}  // namespace qex
