/*
 * Keeps the state of a progress display in named variables of the variable store, as decimal text.
 * A report first stamps the current tick count, then takes its values from the arguments or from
 * the variables themselves, and writes back the parts its markers do not exclude. Since the lock
 * is taken anew for each variable, a reader between two writes can see a new maximum beside an old
 * position.
 */
#include "setup/actions/workers/progress_delegate.h"

#include <charconv>
#include <string>

#include "setup/text/exceptions.h"

namespace qex {

int64_t ProgressNumber(std::string_view text) {
  // from_chars accepts neither leading blanks nor a plus sign, so both go first: " +42" gives 42,
  // while "42 " fails because parsing stops before the end.
  std::string_view digits = text;
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t value = 0;
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || error != std::errc() || stop != end) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  }
  return value;
}

std::string ReadLocked(TVariableManager& store, std::string_view name) {
  std::string value;
  store.Lock(false);
  store.Table().TryGetValue(name, value);
  store.Unlock(false);
  return value;
}

void WriteLocked(TVariableManager& store, std::string_view name, std::string_view value) {
  store.Lock(true);
  store.Table().SetValue(name, value);
  store.Unlock(true);
}

void ProgressDelegate(RunContext& ctx, std::string_view text, int64_t position, int64_t max,
                      int64_t min) {
  WriteLocked(ctx.VariableStore, "Quib_LastDelegateTick",
              std::to_string(ctx.seams.clock->TickCount()));
  // Declared outside the branch because text becomes a view of it and is still read by the last
  // write.
  std::string own_text;
  if (text == kProgressFromVariables) {
    own_text = ReadLocked(ctx.VariableStore, "Quib_thProgressText");
    text = own_text;
    position = ProgressNumber(ReadLocked(ctx.VariableStore, "Quib_thProgress"));
    max = ProgressNumber(ReadLocked(ctx.VariableStore, "Quib_thMax"));
    min = ProgressNumber(ReadLocked(ctx.VariableStore, "Quib_thMin"));
  }
  if (position != -1) {
    WriteLocked(ctx.VariableStore, "Quib_thMax", std::to_string(max));
    WriteLocked(ctx.VariableStore, "Quib_thMin", std::to_string(min));
    WriteLocked(ctx.VariableStore, "Quib_thProgress", std::to_string(position));
  }
  if (text != kProgressKeepText) WriteLocked(ctx.VariableStore, "Quib_thProgressText", text);
}

void MainThreadProgress(RunContext& ctx, std::string_view text, int64_t position, int64_t min,
                        int64_t max) {
  // The two functions take min and max in opposite order, hence the swap.
  ProgressDelegate(ctx, text, position, max, min);
  ctx.seams.ui->ProcessMessages();
}

}  // namespace qex
