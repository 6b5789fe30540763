#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The script variables that steer the native install engine, each compared without case.
// NATIVE_ENGINE is "TRUE".
bool IsNativeEngine(TVariableManager& store);
// DELAYUNTIL_APPLYCHANGES is "TRUE": actions wait in the queue for "Apply Changes".
bool IsDelayUntilApplyChanges(TVariableManager& store);
// NATIVE_ROLLBACK is not "FALSE".
bool IsNativeRollback(TVariableManager& store);
// NATIVE_LOGGING is "FALSE": no change is recorded.
bool IsNativeLoggingOff(TVariableManager& store);
// NATIVE_LOGGING names a log base (neither empty nor "FALSE").
bool IsNativeLogNamed(TVariableManager& store);

// What to do with a file that exists where a newer or older one is to go.
struct NativeOverwritePolicy {
  bool Older = false;
  bool Never = false;
  bool Always = false;
  bool Prompt = false;
};
NativeOverwritePolicy GetNativeOverwritePolicy(TVariableManager& store);

// What to do when a step fails.
struct NativeErrorPolicy {
  bool Abort = false;
  bool Retry = false;
  bool Ignore = false;
  bool Prompt = false;
};
NativeErrorPolicy GetNativeErrorPolicy(TVariableManager& store);

// The base of the change logs: NATIVE_LOGGING when it names a base whose folder and four files
// exist; otherwise <engine cache root><package code>\<product code>.
std::string GetNativeLogBase(RunContext& ctx);

}  // namespace qex
