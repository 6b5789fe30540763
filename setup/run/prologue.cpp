/*
 * Prepares a script run up to its first statement. RunPrologue drives the steps in a fixed order,
 * and they hand results on through the RunContext and the ScriptRun rather than through return
 * values: the variable store is emptied and filled again, a patch may replace the translation key
 * name that the language choice reads next, and the command line comes last so that its values
 * win. A step that ends the run early sets the exit code before false is returned, while a
 * rejected script leaves by exception.
 */
#include "setup/run/prologue.h"

#include <memory>
#include <vector>

#include "setup/components/component_table.h"
#include "setup/components/feature_selections.h"
#include "setup/debug_log/debug_log.h"
#include "setup/run/bootstrap.h"
#include "setup/run/engine_cache.h"
#include "setup/run/instance_lock.h"
#include "setup/run/process_exit.h"
#include "setup/run/run_end.h"
#include "setup/script/compile_constants.h"
#include "setup/script/compile_script.h"
#include "setup/script/statement_params.h"
#include "setup/system/file_checks.h"
#include "setup/system/text_file_lines.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/translations/language_names.h"
#include "setup/variables/installer_properties.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kPreInitializationSource[] = "Pre-Initialization";

// Expands the constant first and ignores case, so a script that defines SINGLEINSTANCE as "True"
// counts as on.
bool ConstantIsTrue(const CompiledScript& script, const char* constant) {
  return SameTextAscii(ExpandConstants(script.CompileConstants, constant), "TRUE");
}

// The presence of this file is what makes the run a patch, both for StartPatch and for the
// language choice.
std::string PatchFile(RunContext& ctx) { return ctx.SupportFolder + ctx.BaseName + ".msp"; }

// Takes the single-instance lock when the script asks for one; false while another run holds it.
bool TakeSingleInstanceLock(RunContext& ctx) {
  if (!ConstantIsTrue(ctx.Script, "#SINGLEINSTANCE#")) return true;
  // The package code in the name makes runs of the same package meet at one marker, provided they
  // share the temporary folder.
  const std::string marker = ctx.TempFolder + ctx.Script.PackageCode + ".qex";
  // The lock is kept in the context because the marker is held only as long as this object lives.
  // A null result also covers a marker that could not be taken for another reason, and the run
  // then ends as if a second instance were running.
  ctx.SingleInstanceLock =
      TakeInstanceLock(*ctx.seams.file_system, *ctx.seams.clock, ctx.Log, marker);
  return ctx.SingleInstanceLock != nullptr;
}

// A patch runs against the installed product: the folder of its uninstall command names its
// package folder, whose saved selections, pins and installer properties are loaded.
void StartPatch(RunContext& ctx, ScriptHost& host) {
  if (!FileExistsAnsi(*ctx.seams.file_system, PatchFile(ctx))) return;
  const std::string title = GetVariable(ctx.VariableStore, "TITLE");
  // The current user's entry wins; the machine-wide one is read only when the first gives nothing.
  std::string command = ReadUninstallCommand(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                             platform::RootKey::kCurrentUser, title);
  if (command.empty())
    command = ReadUninstallCommand(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                   platform::RootKey::kLocalMachine, title);
  // Cuts the command down to its quoted program: the first quote is removed, then everything from
  // the next one on. "C:\ProgramData\{OLD}\setup.exe" /remove becomes
  // C:\ProgramData\{OLD}\setup.exe, whose last folder, {OLD}, is the name used below. A command
  // without quotes passes unchanged.
  size_t quote = command.find('"');
  if (quote != std::string::npos) command.erase(quote, 1);
  quote = command.find('"');
  if (quote != std::string::npos) command.erase(quote);
  const std::string folder_name = ExtractFileName(RemoveBackslash(ExtractFilePath(command)));
  ctx.InstalledProductFolder = folder_name;
  // ChooseRunLanguage looks for <key name>.mtx, so this must be set before it runs; without a
  // patch the product title stays in place.
  ctx.Prologue.TranslationKeyName = folder_name;
  const std::string package_folder =
      GetEngineCacheRoot(ctx, DefaultAllUsers(*ctx.seams.system_info)) + folder_name + "\\";
  const std::string base = package_folder + ctx.BaseName;
  LoadInstalledSelections(ctx, base + ".dat");
  LoadPinListWhenPresent(ctx, base + ".lnk");
  LoadInstallerPropertiesWhenPresent(ctx, base + ".par");
}

// Removes the entries a "Reboot and Resume" left to start this setup again.
void RemoveResumeEntries(RunContext& ctx) {
  // Skips the opening brace and takes the first eight digits: {12345678-...} gives 12345678. The
  // product code must not be empty, since substr throws when its start lies past the end.
  const std::string value_name = ctx.Script.ProductCode.substr(1, 8);
  for (platform::RootKey root :
       {platform::RootKey::kCurrentUser, platform::RootKey::kLocalMachine}) {
    for (const char* path : {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce\\",
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\"}) {
      std::unique_ptr<platform::RegistryKey> key;
      // A key that cannot be opened for writing, such as the machine's for a user without the
      // rights, is passed over and the remaining ones are still tried.
      if (ctx.seams.registry->CreateKey(
              root, path, platform::kKeyRead | platform::kKeyWrite | ctx.Views.RegistryViewFlag,
              key) != platform::kErrorSuccess) {
        continue;
      }
      platform::RegistryValue value;
      if (key->QueryValue(value_name, value) == platform::kErrorSuccess) {
        key->DeleteValue(value_name);
      }
    }
  }
}

void QueueCommandHeaders(RunContext& ctx, const StatementCatalogue& statements) {
  // Resets the flag on the way out, also when a scan throws; otherwise later code would still see
  // a header scan in progress.
  struct ScanFlag {
    explicit ScanFlag(RunContext& c) : ctx(c) { ctx.CommandHeaderScan = true; }
    ~ScanFlag() { ctx.CommandHeaderScan = false; }
    RunContext& ctx;
  } scan(ctx);
  // No statement of the scan changes NATIVE_ENGINE: it is read once.
  const bool native_engine = SameTextAscii(GetVariable(ctx.VariableStore, "NATIVE_ENGINE"), "TRUE");
  const int count = static_cast<int>(ctx.Script.StatementNames.Count());
  for (int i = 0; i < count; ++i) {
    std::string header = ScanCommandHeader(ctx.Script, statements, native_engine, i);
    if (header.empty()) continue;
    // Each header is recorded twice: as a pending installer property and in the flat list of
    // alternating names and values. The header 0A1B gives "A0A1B" and "FALSE" in both.
    QueueInstallerProperty(ctx.Installer, "A" + header, "FALSE");
    ctx.Prologue.InstallerProperties.push_back("A" + header);
    ctx.Prologue.InstallerProperties.push_back("FALSE");
  }
}

void InjectCommandLine(RunContext& ctx) {
  const std::vector<std::string>& pairs = ctx.CommandLineProperties;
  // The list alternates names and values; testing i + 1 leaves out a last name that has no value.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const std::string name = AsciiUpperCase(pairs[i]);
    if (VariableExists(ctx.VariableStore, name)) {
      UpdateVariable(ctx, name, pairs[i + 1], kInjectOverrideCommandLine);
    } else {
      SetVariable(ctx, name, pairs[i + 1], kInjectOverrideCommandLine);
    }
  }
}

}  // namespace

bool ChooseRunLanguage(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  PrologueState& state = ctx.Prologue;
  run.language.clear();
  run.last_loaded_language = "ZILCH";
  // Defined before the early returns below, so that LANGUAGE exists, though empty, in a setup
  // without translations.
  SetVariable(ctx, "LANGUAGE", "", kInitializationSource);
  if (!FileExistsAnsi(*ctx.seams.file_system,
                      ctx.SupportFolder + state.TranslationKeyName + ".mtx")) {
    return true;
  }
  std::vector<std::string> names;
  for (const platform::FoundEntry& entry :
       ctx.seams.file_system->Find(ctx.SupportFolder + "translations.*")) {
    if ((entry.attributes & platform::kFileAttributeDirectory) == 0) names.push_back(entry.name);
  }
  std::string chosen;
  const std::string default_file = "translations." + ctx.Script.DefaultLanguage;
  // Runs backwards because erasing moves only the entries behind i, which have been looked at
  // already. The default language is chosen only if its own file turns up; otherwise `chosen`
  // stays empty.
  for (size_t i = names.size(); i-- > 0;) {
    if (SameTextAscii(names[i], "translations.Map") ||
        SameTextAscii(names[i], "translations.Original") ||
        names[i].find("shared") != std::string::npos) {
      names.erase(names.begin() + static_cast<ptrdiff_t>(i));
    } else if (SameTextAscii(names[i], default_file)) {
      chosen = ctx.Script.DefaultLanguage;
    }
  }
  if (names.empty()) return true;

  const bool maintenance = TextToBool(GetVariable(ctx.VariableStore, "MAINTENANCE"));
  const bool patch = FileExistsAnsi(*ctx.seams.file_system, PatchFile(ctx));
  if (ctx.Script.LanguageChooser && !maintenance && !patch) {
    std::vector<std::string> languages;
    for (const std::string& name : names) languages.push_back(ExtensionWithoutDot(name));
    const std::string ui_language =
        LcidToLanguageName(*ctx.seams.locale, GetUILanguageId(*ctx.seams.locale, true, true));
    int selected = -1;
    // The UI language is tried before the script's default, and the first match stops both loops.
    // With English, German and Polish on offer, a German system preselects index 1; if neither
    // language is there, the first entry is taken.
    for (const std::string& wanted : {ui_language, ctx.Script.DefaultLanguage}) {
      for (size_t i = 0; i < languages.size() && selected < 0; ++i) {
        if (SameTextAscii(languages[i], wanted)) selected = static_cast<int>(i);
      }
    }
    if (selected < 0) selected = 0;
    if (!ctx.SilentMode) {
      // An index outside the list is treated like a cancel, which keeps the lookup in `languages`
      // below within bounds.
      std::optional<int> answer = run.host.Languages().ChooseLanguage(languages, selected);
      if (!answer || *answer < 0 || *answer >= static_cast<int>(languages.size())) {
        ctx.Log.Write(kLanguageCancelledLogLine);
        ctx.ExitCode = kExitUserCancelled;
        // The run is finished here because the caller returns at once on false.
        FinishRun(ctx, run.host);
        return false;
      }
      selected = *answer;
    }
    chosen = languages[static_cast<size_t>(selected)];
  }
  if (maintenance || patch) {
    // An installed product keeps the language stored with it, in place of the default found above.
    // A missing or empty file leaves that default.
    auto lines =
        ReadTextFileLines(*ctx.seams.file_system, state.PackageFolder + ctx.BaseName + ".lan");
    if (lines && !lines->empty()) chosen = (*lines)[0];
  }
  SetVariable(ctx, "LANGUAGE", chosen, kInitializationSource);
  return true;
}

bool RunPrologue(ScriptRun& run, const std::string& msi_path) {
  RunContext& ctx = run.ctx;
  ScriptHost& host = run.host;
  PrologueState& state = ctx.Prologue;
  state.InstallerPackagePath = msi_path;
  ctx.Log.Write("    <Variables>");
  state.InstallerProperties.clear();
  run.labels.clear();
  ctx.ProductRemoved = false;
  ctx.FeatureSave = false;
  ctx.Views.PackagePlatform = "Win32";
  state.RootFolder = ctx.ExeFolder;
  run.remembered_override_cache.clear();
  state.TranslationKeyName = ctx.Script.ProductTitle;
  ctx.Log.Write("    </Variables>");

  ctx.Log.Write("    <CompileScript>");
  std::string message;
  // A rejected script throws before the closing tag is logged, so the log ends with the reason.
  if (host.CompileScript(message) != kScriptCompiled) {
    ctx.Log.Write("    " + message);
    throw EProcessExit{kExitScriptRejected};
  }
  ctx.Log.Write("    </CompileScript>");

  // Whatever the store held before is dropped here, so variables meant for the run have to be set
  // after this point.
  ClearVariables(ctx.VariableStore);
  ClearComponents(ctx.Components);
  SeedComponentSizes(ctx);
  SetReservedVariables(ctx);
  SetVariable(ctx, "TARGETDIR", state.DefaultTargetFolder, kPreInitializationSource);
  SetVariable(ctx, "STARTMENU", ctx.Script.ProductTitle, kPreInitializationSource);
  SetVariable(ctx, "ALLUSERS", BoolToText(DefaultAllUsers(*ctx.seams.system_info)),
              kPreInitializationSource);

  ctx.Log.Write("    <BootStrap>");
  RunBootstrap(ctx, host);
  ctx.Log.Write("    </BootStrap>");

  // Labels of commented statements count too: a GoTo may land on one and run on after it.
  for (int index = 0; index < run.StatementCount(); ++index) {
    if (run.Name(index) != "Label") continue;
    const std::string name = GetStatementParam(ctx.Script.ParameterLists, run.Id(index), 1);
    // Keys are upper case, so "start" is stored as START. emplace keeps the first of two labels
    // with the same name.
    run.labels.emplace(AsciiUpperCase(name), index);
  }

  // Comes before the predefined variables and the registry clean-up, so a second instance leaves
  // without having removed the resume entries.
  if (!TakeSingleInstanceLock(ctx)) {
    ctx.Log.Write(kAlreadyRunningLogLine);
    ctx.ExitCode = kExitAlreadyRunning;
    return false;
  }

  ctx.Log.Write("    <quib>");
  DefinePredefinedComponent(ctx);
  SetPredefinedVariables(ctx);
  StartPatch(ctx, host);
  RemoveResumeEntries(ctx);
  QueueCommandHeaders(ctx, run.statements);
  if (!ChooseRunLanguage(run)) return false;
  // Must follow the steps that set defaults: TARGETDIR=C:\X replaces the folder set above, and a
  // LANGUAGE given on the command line replaces the chosen one.
  InjectCommandLine(ctx);
  return true;
}

}  // namespace qex
