#include "setup/native/native_settings.h"

#include "setup/native/native_log_files.h"
#include "setup/run/engine_cache.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

bool Is(RunContext& ctx, std::string_view name, std::string_view value) {
  return SameTextAscii(GetVariable(ctx, name), value);
}

}  // namespace

bool IsNativeEngine(RunContext& ctx) { return Is(ctx, "NATIVE_ENGINE", "TRUE"); }

bool IsDelayUntilApplyChanges(RunContext& ctx) {
  return Is(ctx, "DELAYUNTIL_APPLYCHANGES", "TRUE");
}

bool IsNativeRollback(RunContext& ctx) { return !Is(ctx, "NATIVE_ROLLBACK", "FALSE"); }

bool IsNativeLoggingOff(RunContext& ctx) { return Is(ctx, "NATIVE_LOGGING", "FALSE"); }

bool IsNativeLogNamed(RunContext& ctx) {
  return !GetVariable(ctx, "NATIVE_LOGGING").empty() && !IsNativeLoggingOff(ctx);
}

NativeOverwritePolicy GetNativeOverwritePolicy(RunContext& ctx) {
  NativeOverwritePolicy policy;
  policy.Older = Is(ctx, "NATIVE_OVERWRITE_OLDER", "TRUE");
  policy.Never = Is(ctx, "NATIVE_OVERWRITE", "NEVER");
  policy.Always = Is(ctx, "NATIVE_OVERWRITE", "ALWAYS");
  policy.Prompt = !policy.Never && !policy.Always;
  return policy;
}

NativeErrorPolicy GetNativeErrorPolicy(RunContext& ctx) {
  NativeErrorPolicy policy;
  policy.Abort = Is(ctx, "NATIVE_ERROR", "ABORT");
  policy.Retry = Is(ctx, "NATIVE_ERROR", "RETRY");
  policy.Ignore = Is(ctx, "NATIVE_ERROR", "IGNORE");
  policy.Prompt = !policy.Abort && !policy.Retry && !policy.Ignore;
  return policy;
}

std::string GetNativeLogBase(RunContext& ctx) {
  const std::string named = GetVariable(ctx, "NATIVE_LOGGING");
  if (IsNativeLogNamed(ctx)) {
    const std::string folder = RemoveBackslash(ExtractFilePath(named));
    if (ctx.seams.file_system->Attributes(folder) && NativeLogsExist(ctx, named, false)) {
      return named;
    }
  }
  const bool all_users = TextToBool(GetVariable(ctx, "ALLUSERS"));
  return GetEngineCacheRoot(ctx, all_users) + ctx.Script.PackageCode + "\\" +
         ctx.Script.ProductCode;
}

}  // namespace qex
