#include "setup/run/executor.h"

#include <exception>

#include "platform/message_boxes.h"
#include "setup/debug_log/debug_log.h"
#include "setup/run/cache_links.h"
#include "setup/run/clock_texts.h"
#include "setup/run/prologue.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"
#include "setup/variables/wizard_title.h"

namespace qex {
namespace {

// Messages are pumped before a statement when this many milliseconds have passed since the last
// time.
constexpr uint32_t kPumpInterval = 314;

// The variables the loop reads or sets before each statement.
constexpr std::string_view kRefreshedVariables[] = {
    "LOGGED",           "SILENT", "TITLE", "QUIBLOGO",      "OVERRIDECACHE", "LANGUAGE", "ALLUSERS",
    "Quib_IsCancelled", "DATE",   "TIME",  "UNINSTALLLINK", "ENGINECACHE",   "ABORT",
};

// The statement loop of one run.
class StatementLoop {
 public:
  StatementLoop(ScriptRun& run, const StatementCallback& callback)
      : run_(run), ctx_(run.ctx), statements_(run.statements), callback_(callback) {}

  // Runs statements until the script's end or a statement ends the run; false when the
  // callback stopped it.
  bool Run() {
    ctx_.VariableStore.Watch(kRefreshedVariables);
    run_.last_pump_tick = ctx_.seams.clock->TickCount();
    while (run_.current + 1 < run_.StatementCount()) {
      Pace();
      // The values refreshed from variables are read again only when one of the variables
      // the refresh reads or sets was written since the last round's refresh; those it sets are
      // set again only then (or when their own inputs changed), as setting them to what they
      // hold changes nothing.
      const uint64_t changes = ctx_.VariableStore.WatchedChanges();
      const bool store_written = changes != refreshed_changes_;
      int own_writes = 0;
      if (store_written) {
        RefreshRunValues();
        RelocateCache();
      }
      own_writes += clock_texts_.Refresh(ctx_, store_written);
      if (store_written) RefreshLanguage();
      own_writes += cache_links_.Refresh(run_, store_written);
      Advance();
      if (run_.current >= run_.StatementCount()) break;
      if (run_.IsCommented(run_.current)) {
        refreshed_changes_ = kNotRefreshed;
        continue;
      }
      if (store_written) {
        SetVariable(ctx_, "ABORT",
                    BoolToText(TextToBool(GetVariable(ctx_.VariableStore, "Quib_IsCancelled"))),
                    "Cancel State");
        ++own_writes;
      }
      // Writes of others meanwhile (a worker, a dialog's timer) leave the next round to read
      // everything again.
      const uint64_t expected = changes + static_cast<uint64_t>(own_writes);
      refreshed_changes_ =
          ctx_.VariableStore.WatchedChanges() == expected ? expected : kNotRefreshed;
      RefreshDialogProgress();
      if (callback_ && !callback_(run_.current + 1)) return false;
      Dispatch();
      if (run_.ended) break;
    }
    return true;
  }

 private:
  void Pace() {
    platform::Clock& clock = *ctx_.seams.clock;
    if (clock.TickCount() - run_.last_pump_tick > kPumpInterval) {
      run_.host.Dialogs().ProcessMessages();
      run_.last_pump_tick = clock.TickCount();
    }
  }

  void RefreshRunValues() {
    ctx_.Log.SetPath(GetVariable(ctx_.VariableStore, "LOGGED"));
    ctx_.SilentMode = TextToBool(GetVariable(ctx_.VariableStore, "SILENT"));
    RefreshWizardTitle(ctx_);
  }

  // A new OVERRIDECACHE is tried: when its folder can be made, the installed-instance state is
  // worked out again for it; otherwise it is cleared.
  void RelocateCache() {
    const std::string folder = GetVariable(ctx_.VariableStore, "OVERRIDECACHE");
    if (folder.empty() || folder == run_.remembered_override_cache) return;
    if (run_.host.EngineCache().TryCacheFolder(folder)) {
      const std::string root = AddBackslash(folder);
      UpdateVariable(ctx_, "OVERRIDECACHE", root, kInjectOverrideCommandLine);
      run_.host.EngineCache().RunBootstrap();
      run_.remembered_override_cache = root;
    } else {
      UpdateVariable(ctx_, "OVERRIDECACHE", "", "Failed Cache Override");
      run_.remembered_override_cache.clear();
    }
  }

  void RefreshLanguage() {
    const std::string language = GetVariable(ctx_.VariableStore, "LANGUAGE");
    if (language.empty() || language == run_.last_loaded_language) return;
    run_.language = run_.host.Languages().LoadLanguage(language);
    run_.last_loaded_language = language;
    SetVariable(ctx_, "LANGUAGE", run_.language, kInitializationSource);
  }

  // Moves to the statement that runs next.
  void Advance() {
    if (run_.in_wizard_loop) {
      AdvanceInWizardLoop();
      return;
    }
    do {
      ++run_.current;
    } while (run_.current < run_.StatementCount() && run_.IsPassedOver(run_.current));
  }

  // Inside a wizard loop only its dialogs run, in the direction of the last answer; going past
  // its last dialog or back past its first, or a cancel, leaves the loop at its End.
  void AdvanceInWizardLoop() {
    int index = run_.current;
    if (run_.wizard_direction != 0) {
      do {
        index += run_.wizard_direction;
      } while (index > run_.wizard_start && index < run_.wizard_end &&
               (run_.IsPassedOver(index) || run_.Name(index) != "Display Dialog"));
    }
    if (run_.wizard_direction != 0 && index > run_.wizard_start && index < run_.wizard_end) {
      run_.current = index;
      return;
    }
    run_.current = run_.wizard_end;
    run_.in_wizard_loop = false;
    run_.wizard_left = true;
  }

  // While a dialog is shown, changes of PROGRESSTEXT and PROGRESS reach its progress display.
  void RefreshDialogProgress() {
    if (!run_.host.Dialogs().DialogShown()) return;
    const std::string text = GetVariable(ctx_.VariableStore, "PROGRESSTEXT");
    // A position that is no number shows as 0 rather than ending the run.
    const int32_t position = StrToIntDef(GetVariable(ctx_.VariableStore, "PROGRESS"), 0);
    if (text == run_.progress_text && position == run_.progress_position) return;
    run_.progress_text = text;
    run_.progress_position = position;
    run_.host.Dialogs().ShowProgress(text, position);
  }

  // Plug-in statements first, by name ignoring case; then the built-in statement of exactly
  // that name. A name without a statement does nothing; one not in this build fails.
  void Dispatch() {
    const std::string_view name = run_.Name(run_.current);
    const bool plug_in = ctx_.Script.PlugInStatements.IndexOf(name) >= 0;
    const StatementEntry* entry = plug_in ? nullptr : statements_.Find(name);
    cache_links_.StatementRan(entry);
    if (plug_in) {
      if (!run_.host.PlugIns().RunPlugInStatement(run_.current)) run_.ended = true;
      return;
    }
    if (entry == nullptr) return;
    switch (entry->state) {
      case StatementState::kBuilt:
        entry->handler(run_);
        break;
      case StatementState::kNoAction:
        break;
      case StatementState::kPending:
        RaisePendingStatement(name);
    }
  }

  static constexpr uint64_t kNotRefreshed = UINT64_MAX;

  ScriptRun& run_;
  RunContext& ctx_;
  const StatementCatalogue& statements_;
  const StatementCallback& callback_;
  CacheLinks cache_links_;
  ClockTexts clock_texts_;
  // The store's change count after the last round's refresh, or kNotRefreshed.
  uint64_t refreshed_changes_ = kNotRefreshed;
};

// A statement raised an exception: the message (a box unless silent, else the debug log), the
// clean-up, and the exit code 11 unless the script set one.
void EndWithRuntimeError(ScriptRun& run, const std::string& message) {
  RunContext& ctx = run.ctx;
  const std::string text = RuntimeErrorText(ctx, run.current, message);
  if (ctx.SilentMode) {
    std::string line = text;
    for (char& c : line) {
      if (c == '\r') c = ' ';
    }
    ctx.Log.Write(line);
  } else {
    run.host.Dialogs().SetProgressPause(true, true);
    ctx.seams.message_boxes->Show(0, text, GetWizardTitle(ctx), platform::kMessageBoxIconError);
  }
  if (!ctx.ExitCode) ctx.ExitCode = 11;
  FinishRun(ctx, run.host);
}

}  // namespace

RunEnd ExecuteScript(RunContext& ctx, ScriptHost& host, const StatementCatalogue& statements,
                     const std::string& msi_path, const StatementCallback& callback) {
  ScriptRun run(ctx, host, statements);
  if (!RunPrologue(run, msi_path)) return RunEnd::kStopped;
  try {
    if (!StatementLoop(run, callback).Run()) {
      FinishRun(ctx, host);
      return RunEnd::kStopped;
    }
  } catch (const std::exception& error) {
    EndWithRuntimeError(run, error.what());
    return RunEnd::kStopped;
  }
  ctx.Log.Write("    </quib>");
  ctx.Log.Write("    <ExitScript>");
  FinishRun(ctx, host);
  ctx.Log.Write("    </ExitScript>");
  if (!IsSourceMediaGone(ctx)) return RunEnd::kFinished;
  EndAfterMediumGone(ctx, host, msi_path);
  return RunEnd::kMediumGone;
}

RunEnd RunScript(RunContext& ctx, ScriptHost& host, const StatementCatalogue& statements,
                 const std::string& msi_path) {
  const RunEnd end = ExecuteScript(ctx, host, statements, msi_path);
  if (end != RunEnd::kMediumGone) RunCacheStep(ctx, host, msi_path);
  return end;
}

}  // namespace qex
