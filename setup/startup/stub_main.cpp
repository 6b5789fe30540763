#include "setup/startup/stub_main.h"

#include <memory>
#include <vector>

#include "platform/archive_library.h"
#include "setup/context/compiled_script.h"
#include "setup/debug_log/debug_log.h"
#include "setup/run/engine_cache.h"
#include "setup/run/process_exit.h"
#include "setup/run/support_folder.h"
#include "setup/script/overlay_file.h"
#include "setup/script/script_reader.h"
#include "setup/script/statement_params.h"
#include "setup/startup/command_line.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_utilities.h"
#include "setup/system/module_paths.h"
#include "setup/system/registry_data.h"
#include "setup/system/unique_names.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/translations/translation_file.h"
#include "setup/variables/wizard_title.h"

namespace qex {
namespace {

// A file of the temporary folder that lives for one step; removed however the step ends.
class StepFile {
 public:
  StepFile(RunContext& ctx, std::string path) : ctx_(ctx), path_(std::move(path)) {}
  StepFile(const StepFile&) = delete;
  StepFile& operator=(const StepFile&) = delete;
  ~StepFile() {
    if (!ctx_.seams.file_system->RemoveFile(path_)) ctx_.Log.Write("Unable to delete " + path_);
  }
  const std::string& path() const { return path_; }

 private:
  RunContext& ctx_;
  std::string path_;
};

// Marks the program as a host application on Windows 7 and later, and keeps the compatibility
// assistant away on Windows Vista. Failures change nothing and are ignored.
void SetOperatingSystemValues(RunContext& ctx, const std::string& exe) {
  platform::OsVersion version = ctx.seams.system_info->Version();
  platform::Registry& registry = *ctx.seams.registry;
  std::unique_ptr<platform::RegistryKey> key;
  if (version.major > 6 || (version.major == 6 && version.minor >= 1)) {
    if (registry.CreateKey(platform::RootKey::kClassesRoot, "Applications\\" + ExtractFileName(exe),
                           platform::kKeyWrite, key) == platform::kErrorSuccess) {
      key->SetValue("IsHostApp", platform::kRegSz, std::string(1, '\0'));
    }
  } else if (version.major == 6 && version.minor == 0) {
    if (registry.CreateKey(platform::RootKey::kCurrentUser,
                           "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\"
                           "Compatibility Assistant\\Persisted",
                           platform::kKeyWrite, key) == platform::kErrorSuccess) {
      key->SetValue(exe, platform::kRegDword, DwordData(32));
    }
  }
}

// Loads the texts of the language file appended to the archive library, when it carries one.
void LoadLanguageFile(RunContext& ctx) {
  const std::string library = ctx.ExeFolder + platform::kArchiveLibraryName;
  if (!FileExistsAnsi(*ctx.seams.file_system, library)) return;
  StepFile language(ctx, CreateUniqueFile(*ctx.seams.file_system, ctx.TempFolder, "lang", ".loc"));
  if (CopyOverlayToFile(*ctx.seams.file_system, library, language.path(), 0)) {
    LoadMessageTable(ctx, language.path());
  }
}

std::vector<std::string> Arguments(const platform::Platform& seams) {
  std::vector<std::string> arguments;
  for (int i = 1;; ++i) {
    std::string argument = ParamStrSafe(seams, i);
    if (argument.empty()) return arguments;
    arguments.push_back(std::move(argument));
  }
}

void ApplySwitches(RunContext& ctx, const CommandLineSwitches& switches) {
  ctx.SilentMode = switches.Silent;
  ctx.GroupPolicyPath = switches.GroupPolicyPath;
  ctx.PackagePath = switches.PackagePath;
  ctx.DebugLogName = switches.DebugLogName;
  ctx.FolderOverride = switches.FolderOverride;
  ctx.CommandLineProperties = switches.Properties;
  ctx.Log.SetPath(switches.DebugLogName);
}

// Shows an error box of the start-up unless the run is silent, and sets the exit code.
int32_t StartupError(RunContext& ctx, StartupUi& ui, const std::string& text, int32_t code) {
  if (!ctx.SilentMode) ui.ShowError(text, GetWizardTitle(ctx), true);
  ctx.ExitCode = code;
  return code;
}

// The start-up goes on without the progress form's logo; why it is missing goes to the debug log.
void LogLogoProblem(DebugLog& log, const std::string& problem) {
  if (!problem.empty()) log.Write("    " + problem);
}

// The script appended to the program, copied into a file of its own; the lists filled from it.
// Returns false when the program carries no script.
bool ReadAppendedScript(RunContext& ctx, const std::string& exe) {
  ctx.Log.Write("    <StubSize>");
  // The program's own image (megabytes) is not read: only its headers and the script after it,
  // which is copied block by block.
  std::optional<OverlayStream> appended = OverlayStream::Open(*ctx.seams.file_system, exe, 0);
  std::optional<std::string> first;
  if (appended) first = appended->Next();
  if (!first) throw EInOutError("Unable to read " + exe);
  if (first->empty()) return false;
  ctx.Log.Write("    </StubSize>");
  ctx.Log.Write("    <StubData>");
  StepFile script(ctx, CreateUniqueFile(*ctx.seams.file_system, ctx.TempFolder, "qex", ".tmp"));
  WriteOverlay(*ctx.seams.file_system, *appended, *first, exe, script.path());
  ctx.Log.Write("    </StubData>");
  ctx.Log.Write("    <GlobalLists>");
  LoadCompiledScript(ctx, script.path());
  ctx.Log.Write("    </GlobalLists>");
  return true;
}

void CopyPackageFile(RunContext& ctx, const std::string& extension) {
  const std::string source = ctx.ExeFolder + ctx.BaseName + extension;
  if (!FileExistsAnsi(*ctx.seams.file_system, source)) return;
  const std::string target = ctx.SupportFolder + ctx.BaseName + extension;
  if (ctx.seams.file_system->CopyFileReplacing(source, target)) {
    ctx.seams.file_system->SetAttributes(target, platform::kFileAttributeNormal);
  } else {
    ctx.Log.Write("Unable to copy " + source);
  }
}

void PreloadDialogs(RunContext& ctx, StartupUi& ui, StubHost& host, bool forms) {
  ctx.Log.Write("    <Dialogs>");
  const CompiledScript& script = ctx.Script;
  std::vector<int> dialogs;
  for (int i = 0; i < script.StatementNames.Count(); ++i) {
    if (script.StatementNames.Get(i) == "Display Dialog" && script.StatementFlags.Get(i) != "C") {
      dialogs.push_back(i);
    }
  }
  if (forms) ui.SetStartupProgress(static_cast<int>(dialogs.size()), 1);
  host.InitDialogs(ctx.SupportFolder);
  for (int i : dialogs) {
    std::string name = GetStatementParam(script.ParameterLists, script.StatementIds.Get(i), 1);
    host.LoadDialog(std::to_string(i), ResolveDialogPath(ctx, name));
    if (forms) ui.StepStartupProgress();
  }
  ctx.Log.Write("    </Dialogs>");
}

// Steps 9 to 15: the script, the archive, the dialogs and the run. Returns an exit code when the
// start-up ends early (no script, no archive, extraction failed).
std::optional<int32_t> RunGuardedPhase(RunContext& ctx, StartupUi& ui, StubHost& host,
                                       const std::string& exe, bool forms) {
  if (!ReadAppendedScript(ctx, exe))
    return StartupError(ctx, ui, kForInternalUseOnly, kExitNoScript);
  ctx.Log.Write("    <ExtractArchive>");
  if (!FileExistsAnsi(*ctx.seams.file_system, ctx.ResourceArchivePath)) {
    return StartupError(ctx, ui, ctx.Messages.Text(Msg::kSetupResourceNotFound),
                        kExitResourceMissing);
  }
  std::string error_text;
  if (!host.ExtractArchive(ctx.ResourceArchivePath, ctx.SupportFolder, error_text)) {
    ctx.Log.Write("    " + error_text);
    return StartupError(ctx, ui, ctx.Messages.Text(Msg::kSetupResourceDecompressionFailure),
                        kExitResourceDecompression);
  }
  ctx.Log.Write("    </ExtractArchive>");

  if (forms) LogLogoProblem(ctx.Log, ui.ReloadLogo(ctx.SupportFolder + "kestrova.png"));
  ctx.Log.Write("    <ResourcePath>");
  CopyPackageFile(ctx, ".msi");
  CopyPackageFile(ctx, ".msp");
  ctx.Log.Write("    </ResourcePath>");
  ctx.SourceRoot = ctx.ExeFolder + "data\\";
  ctx.SetupDataFolder = ctx.SourceRoot;

  PreloadDialogs(ctx, ui, host, forms);

  if (forms) ui.CloseStartupForms();
  ctx.Log.Write("  </SetupSplash>");
  ctx.Log.Write("  <RunScript>");
  host.RunScript(ctx.SupportFolder + ctx.BaseName + ".msi");
  ctx.Log.Write("  </RunScript>");
  ctx.Log.Write("  <Free>");
  ctx.Script = CompiledScript();
  ctx.Log.Write("  </Free>");
  return std::nullopt;
}

void RemoveSupportFolder(RunContext& ctx) {
  ctx.Log.Write("  <CachedSupportDir>");
  DeleteSupportFolder(ctx);
  ctx.Log.Write("  </CachedSupportDir>");
  ctx.Log.Write("</Kestrova>");
}

}  // namespace

std::string ResolveDialogPath(const RunContext& ctx, const std::string& name) {
  return ctx.SupportFolder + name + ".wzd";
}

int32_t StubMain(RunContext& ctx, StartupUi& ui, StubHost& host) {
  ForceDirectoriesAnsi(*ctx.seams.file_system, GetApplicationDataRoot(ctx, false) + "Ostwick\\");
  const std::string exe = ParamStrSafe(ctx.seams, 0);
  SetOperatingSystemValues(ctx, exe);

  ctx.SupportFolder.clear();
  ctx.ExeFolder = AddBackslash(ExtractFilePath(exe));
  ctx.BaseName = ExtractFileNameNoExt(exe);
  ctx.TempFolder = AddBackslash(ctx.seams.file_system->TempPath());
  ForceDirectoriesAnsi(*ctx.seams.file_system, ctx.TempFolder);

  ctx.ResourceArchivePath = ctx.ExeFolder + ctx.BaseName + ".res";
  ctx.CommandLineText = CommandLineWithoutProgram(ctx.seams.processes->CommandLine());
  CommandLineSwitches switches = ParseCommandLineSwitches(Arguments(ctx.seams));
  ApplySwitches(ctx, switches);

  ctx.Log.Write("<Kestrova>");
  try {
    // Read once the debug log and the silent switch are known, so that a failure here is
    // reported like any other of the start-up.
    LoadLanguageFile(ctx);
    ctx.Log.Write("    <SupportDir>");
    ctx.SupportFolder = CreateUniqueFolder(*ctx.seams.file_system, ctx.TempFolder, "qex");
    ctx.Log.Write("    </SupportDir>");
    ctx.Log.Write("  <SetupSplash>");

    const bool forms = !ctx.SilentMode && !switches.Update;
    if (forms) {
      const std::string bitmap = ctx.ExeFolder + "setup.bmp";
      LogLogoProblem(
          ctx.Log,
          ui.ShowStartupForms(
              FileExistsAnsi(*ctx.seams.file_system, bitmap) ? bitmap : std::string(),
              ctx.Messages.Text(Msg::kKestrovaWizard), ctx.Messages.Text(Msg::kPreparingWizard),
              ctx.SupportFolder + "kestrova.png"));
    }
    if (std::optional<int32_t> early = RunGuardedPhase(ctx, ui, host, exe, forms)) return *early;
  } catch (const EProcessExit& exit) {
    return exit.code;
  } catch (const std::exception& error) {
    ctx.Log.Write(std::string("    ") + error.what());
    ui.CloseStartupForms();
    if (!ctx.SilentMode) {
      ui.ShowError(ctx.Messages.Text(Msg::kRuntimeErrorInInstall) + error.what(),
                   GetWizardTitle(ctx), false);
    }
    ctx.ExitCode = kExitRuntimeError;
  }
  RemoveSupportFolder(ctx);
  return ctx.ExitCode.value_or(0);
}

}  // namespace qex
