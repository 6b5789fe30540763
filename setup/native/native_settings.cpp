/*
 * Turns script variables into the native engine's settings: its switches, the overwrite and error
 * policies, and the base path of the change logs. The variables are read afresh on each call and
 * nothing is kept here, so a value changed during a run takes effect at the next call.
 */
#include "setup/native/native_settings.h"

#include "setup/native/native_log_files.h"
#include "setup/run/engine_cache.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

bool Is(TVariableManager& store, std::string_view name, std::string_view value) {
  return SameTextAscii(store.GetValue(name), value);
}

}  // namespace

bool IsNativeEngine(TVariableManager& store) { return Is(store, "NATIVE_ENGINE", "TRUE"); }

bool IsDelayUntilApplyChanges(TVariableManager& store) {
  return Is(store, "DELAYUNTIL_APPLYCHANGES", "TRUE");
}

// Rollback is on unless switched off: an empty or unknown value leaves it on.
bool IsNativeRollback(TVariableManager& store) { return !Is(store, "NATIVE_ROLLBACK", "FALSE"); }

bool IsNativeLoggingOff(TVariableManager& store) { return Is(store, "NATIVE_LOGGING", "FALSE"); }

bool IsNativeLogNamed(TVariableManager& store) {
  return !store.GetValue("NATIVE_LOGGING").empty() && !IsNativeLoggingOff(store);
}

// Never and Always read the same variable, so at most one of them is set, and another value gives
// Prompt. Older has its own variable and can go with each of the three.
NativeOverwritePolicy GetNativeOverwritePolicy(TVariableManager& store) {
  NativeOverwritePolicy policy;
  policy.Older = Is(store, "NATIVE_OVERWRITE_OLDER", "TRUE");
  policy.Never = Is(store, "NATIVE_OVERWRITE", "NEVER");
  policy.Always = Is(store, "NATIVE_OVERWRITE", "ALWAYS");
  policy.Prompt = !policy.Never && !policy.Always;
  return policy;
}

NativeErrorPolicy GetNativeErrorPolicy(TVariableManager& store) {
  NativeErrorPolicy policy;
  policy.Abort = Is(store, "NATIVE_ERROR", "ABORT");
  policy.Retry = Is(store, "NATIVE_ERROR", "RETRY");
  policy.Ignore = Is(store, "NATIVE_ERROR", "IGNORE");
  policy.Prompt = !policy.Abort && !policy.Retry && !policy.Ignore;
  return policy;
}

std::string GetNativeLogBase(RunContext& ctx) {
  const std::string named = GetVariable(ctx.VariableStore, "NATIVE_LOGGING");
  if (IsNativeLogNamed(ctx.VariableStore)) {
    const std::string folder = RemoveBackslash(ExtractFilePath(named));
    // A named base that fails either check is passed over without an error and the default below
    // is used, as it is when NATIVE_LOGGING is "FALSE".
    if (ctx.seams.file_system->Attributes(folder) && NativeLogsExist(ctx, named, false)) {
      return named;
    }
  }
  const bool all_users = TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS"));
  return GetEngineCacheRoot(ctx, all_users) + ctx.Script.PackageCode + "\\" +
         ctx.Script.ProductCode;
}

}  // namespace qex
