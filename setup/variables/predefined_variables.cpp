/*
 * Fills the variable store with the values a run starts from: fixed defaults, facts taken from the
 * run context, and answers from the registry, the clock and the locale. Predefined values go
 * through SetVariable under the Initialization source, so in a silent run a variable that the
 * command line already put in the store keeps its value. The reserved ones are written straight to
 * the store and skip that rule. GLASS alone is handed over as a computation, which the store runs
 * on the first read.
 */
#include "setup/variables/predefined_variables.h"

#include <functional>
#include <memory>
#include <string>

#include "setup/system/module_paths.h"
#include "setup/system/registry_data.h"
#include "setup/system/system_queries.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

std::string ReadText(platform::RegistryKey& key, const std::string& name) {
  platform::RegistryValue value;
  // A failed query and an empty value both come back as empty text; callers cannot tell them
  // apart.
  if (key.QueryValue(name, value) != platform::kErrorSuccess) return std::string();
  return WithoutTerminatingNul(value.data);
}

bool GlassEnabled(RunContext& ctx) {
  // Composition alone is enough, so the version and the themes are looked at only when it is off.
  if (IsCompositionEnabled(*ctx.seams.system_info)) return true;
  // Below major version 6 the && stops before the theme service is asked.
  return ctx.seams.system_info->Version().major >= 6 && ctx.seams.startup_system->ThemesActive();
}

}  // namespace

// Calls the store's SetValue and not SetVariable, so neither the command-line rule nor the
// blanking of a self reference applies here.
void SetReservedVariables(RunContext& ctx) {
  // Read once, so both tick variables start out equal.
  const std::string tick = std::to_string(ctx.seams.clock->TickCount());
  const std::pair<const char*, std::string> reserved[] = {
      {"Quib_thProgress", "0"},      {"Quib_thMax", "100"},           {"Quib_thMin", "0"},
      {"Quib_thProgressText", ""},   {"Quib_thFinished", "FALSE"},    {"Quib_thCancelled", "FALSE"},
      {"Quib_IsCancelled", "FALSE"}, {"Quib_LastDelegateTick", tick}, {"Quib_LastActiveTick", tick},
  };
  for (const auto& [name, value] : reserved) ctx.VariableStore.SetValue(name, value);
}

// Both results are emptied first: the early return then leaves no earlier text of the caller's
// behind.
void GetRegisteredOwner(RunContext& ctx, std::string& owner, std::string& organization) {
  owner.clear();
  organization.clear();
  uint32_t access = platform::kKeyRead;
  // A 32-bit process on 64-bit Windows is redirected to the 32-bit view of SOFTWARE unless it asks
  // for the 64-bit one.
  if (ctx.seams.system_info->IsWow64()) access |= platform::kKeyWow64_64Key;
  std::unique_ptr<platform::RegistryKey> key;
  if (ctx.seams.registry->OpenKey(platform::RootKey::kLocalMachine,
                                  "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", access,
                                  key) != platform::kErrorSuccess) {
    return;
  }
  owner = ReadText(*key, "RegisteredOwner");
  organization = ReadText(*key, "RegisteredOrganization");
}

void SetPredefinedVariables(RunContext& ctx) {
  auto set = [&ctx](const char* name, const std::string& value) {
    SetVariable(ctx, name, value, kInitializationSource);
  };
  // Unlike set, this leaves a defined variable alone in a run that is not silent too, whether or
  // not the command line named it.
  auto set_unless_defined = [&ctx, &set](const char* name, const std::string& value) {
    if (!VariableExists(ctx.VariableStore, name)) set(name, value);
  };
  // A value worked out on its first read; one defined already is set now, by the rules of set.
  auto set_deferred = [&ctx, &set](const char* name, std::function<std::string()> compute) {
    // A defined variable gets its answer computed at once, even when the command-line rule then
    // keeps the old value.
    if (VariableExists(ctx.VariableStore, name)) {
      set(name, compute());
    } else {
      // The computation stored for GLASS holds a reference to ctx and runs at some later read, so
      // ctx must stay alive and in place for as long as its store can be read.
      ctx.VariableStore.SetDeferredValue(name, std::move(compute));
    }
  };
  const CompiledScript& script = ctx.Script;
  std::string owner, organization;
  GetRegisteredOwner(ctx, owner, organization);
  const std::string exe_file = ParamStrSafe(ctx.seams, 0);
  const std::string sfx_path = ExtractFilePath(ctx.PackagePath);
  // SETUPPATH below takes the first that is not empty of gpo_path and sfx_path, and otherwise the
  // program's folder. It is stored as a reference such as "$SFXPATH$", so expanding it follows
  // later changes of that variable, while a plain GetVariable returns the reference itself.
  const std::string gpo_path = ExtractFilePath(ctx.GroupPolicyPath);
  // One reading serves both DATE and TIME, so the two cannot fall on different sides of midnight.
  const platform::LocalTime now = ctx.seams.clock->LocalNow();

  set("Quib_TIMEOUT", "10");
  set("Quib_COMPRESS_INSTALLER_CACHE", "TRUE");
  set("Quib_DISABLE_ROLLBACK", "FALSE");
  set("Quib_DISABLE_VISTA_RESTART_MANAGER", "FALSE");
  set_unless_defined("NATIVE_ENGINE", "FALSE");
  set("NATIVE_LOGGING", "");
  set("NATIVE_ROLLBACK", "TRUE");
  set("NATIVE_ERROR", "PROMPT");
  set("NATIVE_OVERWRITE", "PROMPT");
  set("NATIVE_OVERWRITE_OLDER", "FALSE");
  set("NATIVE_PROGRESS", "0");
  set("DELAYUNTIL_APPLYCHANGES", "FALSE");
  set("IISHOST", "localhost");
  set_unless_defined("OVERRIDECACHE", "");
  set("QUIBLOGO", "");
  set("SELECTED", "0");
  set("WINDOWHANDLE", "0");
  set("EXEFILE", exe_file);
  set("EXEDIR", ctx.ExeFolder);
  set("PROGRESSTEXT", "");
  set("PROGRESSMODE", "");
  set("CUSTOM_TASKBAR_PROGRESS_ENABLED", "FALSE");
  set("CUSTOM_TASKBAR_PROGRESS_PERCENT", "0");
  set("CUSTOM_TASKBAR_PROGRESS_MAX", "100");
  set("ABORT", "FALSE");
  set("PROGRESS", "0");
  set("LASTERROR", "");
  set("LICENSE", "FALSE");
  set("USERNAME", owner);
  set("USERCOMPANY", organization);
  set("COPYWEBLOCK", "");
  set("REBOOTCOMPUTER", "FALSE");
  set("RUNAPP", "TRUE");
  set("WIZARD", "NEXT");
  set("VERSION", script.ProductVersion);
  set("SILENT", BoolToText(ctx.SilentMode));
  set("LOGGED", ctx.DebugLogName);
  set("CMDLINE", ctx.CommandLineText);
  set("REBOOTNOW", "OK");
  set("SFXPATH", sfx_path);
  set("SFXFILE", ExtractFileName(ctx.PackagePath));
  set("GPOPATH", gpo_path);
  set("SETUPPATH", !gpo_path.empty() ? "$GPOPATH$" : !sfx_path.empty() ? "$SFXPATH$" : "$EXEDIR$");
  set("COMPLETE", "TRUE");
  set("NEWLINE", "\r\n");
  set("MINIMUM", "FALSE");
  set("PERSONALIZED", "FALSE");
  set("MODIFY", "TRUE");
  // Asking the window manager and the theme service loads their libraries: a run that never
  // reads GLASS does not pay for them.
  set_deferred("GLASS", [&ctx] { return BoolToText(GlassEnabled(ctx)); });
  set("REPAIR", "FALSE");
  set("REMOVE", "FALSE");
  set("ROOTDIR", AddBackslash(ctx.Prologue.RootFolder));
  set("TITLE", script.ProductTitle);
  set("COMPANY", script.Publisher);
  set("ADVERTISE", "FALSE");
  set("DATE", ctx.seams.locale->ShortDate(now));
  set("TIME", ctx.seams.locale->LongTime(now));
  set("TEMPDIR", ctx.TempFolder);
  set("ABORTONERROR", "TRUE");
  set("ABORTEDONERROR", "FALSE");
  set("SAVEDATA", "FALSE");
  set("SUPPORTDIR", ctx.SupportFolder);
  set("MSIFILE", ctx.Prologue.InstallerPackagePath);
}

}  // namespace qex
