#include "setup/statements/variables/mathematics.h"

#include <cstdint>
#include <optional>
#include <string>

#include "setup/debug_log/debug_log.h"
#include "setup/text/number_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kMathematicsSource[] = "Mathematics Action";

// Two's-complement wrapping: the arithmetic runs on unsigned values.
int64_t Wrap(uint64_t value) { return static_cast<int64_t>(value); }

// A logical shift by B: a count past the value's width shifts every bit out, and so does a
// negative one, whatever the low byte of B holds.
int64_t Shift(int64_t a, int64_t b, bool left) {
  if (b < 0 || b >= 64) return 0;
  const auto count = static_cast<unsigned>(b);
  const uint64_t bits = static_cast<uint64_t>(a);
  return Wrap(left ? bits << count : bits >> count);
}

// One step of the generator: x = multiplier * state + increment (32 bits, wrapping); the state
// keeps x mod 32767 and the result is x mod A, never negative.
std::optional<int64_t> NextRandom(MathematicsRandom& random, int64_t a) {
  if (a == 0) return std::nullopt;
  const auto x = static_cast<int32_t>(static_cast<uint32_t>(random.RandomMultiplier) *
                                          static_cast<uint32_t>(random.RandomState) +
                                      static_cast<uint32_t>(random.RandomIncrement));
  random.RandomState = x % 32767;
  if (a == INT64_MIN) return x < 0 ? Wrap(static_cast<uint64_t>(int64_t{x}) - a) : x;
  const int64_t bound = a < 0 ? -a : a;
  const int64_t result = int64_t{x} % bound;
  return result < 0 ? result + bound : result;
}

// The result as text, or nullopt for a computation that fails (no number, division by zero,
// no character, an unknown operation).
std::optional<std::string> Compute(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::optional<int64_t> operation = ParseDecimal(run.Param(3));
  if (!operation) return std::nullopt;
  const std::string first = ExpandVariables(ctx.VariableStore, run.Param(1));
  if (*operation == 11) {
    if (first.empty()) return std::nullopt;
    return std::to_string(static_cast<uint8_t>(first.front()));
  }
  const std::optional<int64_t> a = ParseDecimal(first);
  if (!a) return std::nullopt;
  int64_t b = 0;
  if (*operation < 10 || *operation == 13) {
    const std::optional<int64_t> parsed =
        ParseDecimal(ExpandVariables(ctx.VariableStore, run.Param(2)));
    if (!parsed) return std::nullopt;
    b = *parsed;
  }
  const auto ua = static_cast<uint64_t>(*a);
  const auto ub = static_cast<uint64_t>(b);
  std::optional<int64_t> result;
  switch (*operation) {
    case 0:
      result = Wrap(ua + ub);
      break;
    case 1:
      result = Wrap(ua - ub);
      break;
    case 2:
      result = Wrap(ua * ub);
      break;
    case 3:
    case 4:
      if (b == 0) return std::nullopt;
      // The one quotient outside the range wraps; its remainder is 0.
      if (*a == INT64_MIN && b == -1) {
        result = *operation == 3 ? *a : 0;
      } else {
        result = *operation == 3 ? *a / b : *a % b;
      }
      break;
    case 5:
      result = Wrap(ua & ub);
      break;
    case 6:
      result = Wrap(ua | ub);
      break;
    case 7:
      result = Wrap(ua ^ ub);
      break;
    case 8:
      result = Shift(*a, b, true);
      break;
    case 9:
      result = Shift(*a, b, false);
      break;
    case 10:
      result = Wrap(~ua);
      break;
    case 12:
      return std::string(1, static_cast<char>(static_cast<uint8_t>(ua)));
    case 13:
      ctx.Random.RandomMultiplier = static_cast<int32_t>(static_cast<uint32_t>(ua));
      ctx.Random.RandomIncrement = static_cast<int32_t>(static_cast<uint32_t>(ub));
      result = Wrap(ua + ub);
      break;
    case 14:
      ctx.Random.RandomState = static_cast<int32_t>(static_cast<uint32_t>(ua));
      result = ctx.Random.RandomState;
      break;
    case 15:
      result = NextRandom(ctx.Random, *a);
      break;
    default:
      return std::nullopt;
  }
  if (!result) return std::nullopt;
  return std::to_string(*result);
}

}  // namespace

void StatementMathematics(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::optional<std::string> result = Compute(run);
  if (!result) ctx.Log.Write("Mathematics: no result for operation " + run.Param(3));
  const std::string target = run.Param(4);
  if (target.empty()) return;
  DefineVariable(ctx, target, kMathematicsSource);
  UpdateVariable(ctx, target, result.value_or(""), kMathematicsSource);
}

}  // namespace qex
