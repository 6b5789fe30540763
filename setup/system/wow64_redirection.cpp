/*
 * Keeps, per thread id, whether redirection is switched off and the value that switches it back,
 * in a map that threads share under Wow64Lock. A disable stores what the file system returned and
 * the revert hands it back, so both must run on the same thread.
 */
#include "setup/system/wow64_redirection.h"

namespace qex {
namespace {

bool SwitchApplies(RunContext& ctx) {
  return ctx.seams.system_info->IsWow64() && ctx.Views.PackagePlatform != "Win32" &&
         ctx.seams.file_system->HasRedirectionSwitch();
}

// Drops a thread's state once it is back to the start, so that a later thread that gets the same
// id starts afresh.
void ForgetIfIdle(RegistryViewState& views,
                  std::map<std::thread::id, Wow64RedirectionState>::iterator it) {
  if (it->second.SavedValue == 0 && !it->second.SwitchedOff) views.Wow64Redirection.erase(it);
}

}  // namespace

void DisableWow64Redirection(RunContext& ctx, bool force) {
  if (!SwitchApplies(ctx)) return;
  std::lock_guard lock(ctx.Views.Wow64Lock);
  // An entry this thread already has is left as it is, so a nested disable still sees SwitchedOff.
  auto it = ctx.Views.Wow64Redirection.try_emplace(std::this_thread::get_id()).first;
  Wow64RedirectionState& state = it->second;
  if (state.SavedValue == 0 && (!state.SwitchedOff || force)) {
    if (auto previous = ctx.seams.file_system->DisableRedirection()) {
      state.SavedValue = *previous;
      if (!force) state.SwitchedOff = true;
    }
  }
  // After a failed disable this drops the entry made above; `it` and `state` must not be used
  // afterwards.
  ForgetIfIdle(ctx.Views, it);
}

bool RevertWow64Redirection(RunContext& ctx, bool force) {
  // PackagePlatform must not change to "Win32" between the pair, or the revert stops here.
  if (!SwitchApplies(ctx)) return false;
  std::lock_guard lock(ctx.Views.Wow64Lock);
  auto it = ctx.Views.Wow64Redirection.try_emplace(std::this_thread::get_id()).first;
  Wow64RedirectionState& state = it->second;
  bool reverted = false;
  if (state.SwitchedOff || force) {
    reverted = ctx.seams.file_system->RevertRedirection(state.SavedValue);
    if (reverted && !force) state.SwitchedOff = false;
  }
  ForgetIfIdle(ctx.Views, it);
  return reverted;
}

void ForgetWow64Redirection(RegistryViewState& views, std::thread::id thread) {
  std::lock_guard lock(views.Wow64Lock);
  views.Wow64Redirection.erase(thread);
}

}  // namespace qex
