#include "setup/installer/driver/msi_thread.h"

#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/installer/driver/exchange_file.h"
#include "setup/installer/driver/installer_command_line.h"
#include "setup/installer/driver/installer_log_header.h"
#include "setup/integration/pinning/pin_lists.h"
#include "setup/run/engine_cache.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_utilities.h"
#include "setup/system/system_information.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/installer_properties.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kProgressText[] = "Windows Installer";
constexpr uint32_t kLogMode = 0x3FDF;
constexpr uint32_t kLogAppendAndFlush = 3;
constexpr int kUiLevelNoneWithSourceResolution = 0x102;
constexpr int kRunModeRebootAtEnd = 6;
constexpr int kRunModeRebootNow = 7;

// The short form of an existing folder, with trailing backslash; `quote` is set when there is
// none or it holds a blank (the long form is kept then).
std::string ShortFolder(platform::FileSystem& fs, const std::string& folder, bool& quote) {
  const std::string short_form = GetShortPath(fs, AddBackslash(folder));
  quote = short_form.empty() || short_form.find(' ') != std::string::npos;
  return short_form.empty() ? AddBackslash(folder) : AddBackslash(short_form);
}

// The data folder's parent, with trailing backslash, without its drive: C:\a\b\data\ gives
// \a\b\.
std::string MediaPathOf(const std::string& data_folder) {
  const std::string parent = ExtractFilePath(RemoveBackslash(data_folder));
  return parent.substr(ExtractFileDrive(parent).size());
}

bool IsExactlyTrue(WorkerControl& control, const char* name) {
  bool value = false;
  control.WriteToRun(
      [&](RunContext& ctx) { value = ReadLocked(ctx.VariableStore, name) == "TRUE"; });
  return value;
}

}  // namespace

void MarkInstallerFinished(TVariableManager& store) {
  WriteLocked(store, "Quib_thFinished", "TRUE");
}

bool HasAdvertiseMarker(RunContext& ctx, bool advertise) {
  if (advertise) return false;
  const std::string root =
      GetEngineCacheRoot(ctx, TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS")));
  return DirectoryExistsAnsi(*ctx.seams.file_system, root + ctx.Script.PackageCode + "\\__ad");
}

std::string GetCurrentUserAccount(platform::SystemInfo& info) {
  if (!info.IsWindowsNT()) return info.UserName();
  const std::string domain = sys_info::GetAccountPart(info, false);
  const std::string user = sys_info::GetAccountPart(info, true);
  if (domain.empty() || user.empty()) return "";
  return domain + "\\" + user;
}

void TMSIThread::PrepareFolders() {
  InstallerRunParams& params = run_.Params;
  run_.MsiFolder = ShortFolder(*ctx_.seams.file_system, ExtractFilePath(params.PackagePath),
                               run_.QuoteMsiFolder);
  if (!SameTextAscii(ExtensionWithoutDot(params.PackagePath), "msp")) {
    if (!ForceDirectoriesAnsi(*ctx_.seams.file_system, params.DataFolder)) {
      ctx_.Log.Write("Installer: the data folder " + params.DataFolder + " cannot be made");
    }
  } else if (DirectoryExistsAnsi(*ctx_.seams.file_system, params.PatchSourceFolder)) {
    params.PatchSourceFolder =
        ShortFolder(*ctx_.seams.file_system, params.PatchSourceFolder, run_.QuoteDataFolder);
  }
  if (DirectoryExistsAnsi(*ctx_.seams.file_system, params.DataFolder)) {
    bool quote = false;
    params.DataFolder = ShortFolder(*ctx_.seams.file_system, params.DataFolder, quote);
    run_.QuoteDataFolder = run_.QuoteDataFolder || quote;
  } else if (params.DataFolder.find(' ') != std::string::npos) {
    run_.QuoteDataFolder = true;
  }
  run_.MediaPath = MediaPathOf(params.DataFolder);
}

std::string TMSIThread::ExchangeText() {
  const InstallerRunParams& params = run_.Params;
  const std::vector<std::string> variables = FromCommaText(params.VariablesText);
  for (size_t i = 0; i + 1 < variables.size(); i += 2) {
    if (SameTextAscii(variables[i], "SILENT")) {
      ui_state_.Silent = AsciiUpperCase(variables[i + 1]) == "TRUE";
    } else if (SameTextAscii(variables[i], "TITLE")) {
      ui_state_.Caption = variables[i + 1];
    }
  }
  ExchangeFileInputs inputs;
  inputs.IsPatch = params.IsPatch;
  inputs.Removal = !run_.InstallMode;
  inputs.DataFolder = params.DataFolder;
  inputs.PatchSourceFolder = params.PatchSourceFolder;
  inputs.MediaPath = run_.MediaPath;
  inputs.PropertiesText = params.PropertiesText;
  inputs.VariablesText = params.VariablesText;
  return PropertyExchangeText(ctx_, edits_, inputs);
}

void TMSIThread::WriteRunHeader() {
  const std::string log_path = ctx_.Log.Path();
  if (log_path.empty()) return;
  InstallerRunHeader header;
  header.VariablesText = run_.Params.VariablesText;
  header.PropertiesText = run_.Params.PropertiesText;
  header.SecretPropertyNames = run_.Params.SecretPropertyNames;
  header.SecretVariableNames = run_.Params.SecretVariableNames;
  header.PackagePath = run_.Params.PackagePath;
  header.ProductCode = run_.Params.ProductCode;
  header.DataFolder = run_.Params.DataFolder;
  header.MediaPath = run_.MediaPath;
  header.MsiFolder = run_.MsiFolder;
  WriteInstallerRunHeader(ctx_, header);
  ctx_.seams.installer->EnableLog(kLogMode, log_path, kLogAppendAndFlush);
}

void TMSIThread::PinStep(PinStepKind step) {
  control_.Synchronize([this, step] {
    const PinProgress progress = [this](const std::string& text, int64_t position, int64_t minimum,
                                        int64_t maximum) {
      MainThreadProgress(ctx_, text, position, minimum, maximum);
    };
    const std::vector<std::string>& previous = ctx_.Native.InstalledPinList;
    const std::vector<std::string>& current = ctx_.Shortcuts.Pins;
    switch (step) {
      case PinStepKind::kA:
        ApplyShortcutLists(ctx_, false, previous, current, progress);
        break;
      case PinStepKind::kB:
        ApplyShortcutLists(ctx_, true, {}, current, progress);
        break;
      case PinStepKind::kC:
        ApplyShortcutLists(ctx_, true, {}, previous, progress);
        break;
    }
  });
}

uint32_t TMSIThread::UnlessBusy(const std::function<uint32_t()>& call) {
  return CallUnlessBusy(control_, call, busy_pause_);
}

void TMSIThread::RemoveWithSession() {
  platform::Installer& installer = *ctx_.seams.installer;
  const InstallerRunParams& params = run_.Params;
  std::unique_ptr<platform::InstallerSession> session = installer.OpenPackage(params.PackagePath);
  if (!session) {
    ctx_.Log.Write("Installer: the package " + params.PackagePath + " cannot be opened");
    RecordInstallerResult(*ctx_.seams.system_info, UnlessBusy([] { return 1627u; }), run_.Outcome);
    return;
  }
  session->SetProperty("ALLUSERS", IsExactlyTrue(control_, "ALLUSERS") ? "1" : "");
  session->SetProperty("REMOVE", "ALL");
  session->SetProperty("SRCDIR", QuotedIf(run_.QuoteDataFolder, params.DataFolder));
  session->SetProperty("SOURCELIST", run_.SourceList);
  session->SetProperty("MEDIAPACKAGEPATH", QuotedIf(run_.QuoteDataFolder, run_.MediaPath));
  session->SetProperty("REBOOT", "R");
  for (const auto& [name, value] : run_.SecretProperties) session->SetProperty(name, value);
  PinStep(PinStepKind::kA);
  const uint32_t code = UnlessBusy([&] { return session->DoAction("INSTALL"); });
  if (code == 0 && (session->Mode(kRunModeRebootAtEnd) || session->Mode(kRunModeRebootNow))) {
    run_.Outcome.RebootNeeded = true;
  }
  session.reset();
  RecordInstallerResult(*ctx_.seams.system_info, code, run_.Outcome);
  if (run_.Outcome.Failed) PinStep(PinStepKind::kB);
}

void TMSIThread::Transaction(bool installed) {
  platform::Installer& installer = *ctx_.seams.installer;
  const InstallerRunParams& params = run_.Params;
  const bool windows_nt = ctx_.seams.system_info->IsWindowsNT();
  if (IsRemoval() && !windows_nt) {
    RemoveWithSession();
    return;
  }
  CommandLineInputs in;
  in.IsPatch = params.IsPatch;
  in.InstallMode = run_.InstallMode;
  in.AdvertiseMode = run_.AdvertiseMode;
  in.Installed = installed;
  in.WindowsNT = windows_nt;
  in.AllUsers = IsExactlyTrue(control_, "ALLUSERS");
  in.DisableRollback = IsExactlyTrue(control_, "Quib_DISABLE_ROLLBACK");
  in.DisableRestartManager = IsExactlyTrue(control_, "Quib_DISABLE_VISTA_RESTART_MANAGER");
  in.TargetFolder = params.TargetFolder;
  in.DataFolder = params.DataFolder;
  in.PatchSourceFolder = params.PatchSourceFolder;
  in.SourceList = run_.SourceList;
  in.MediaPath = run_.MediaPath;
  in.QuoteDataFolder = run_.QuoteDataFolder;
  in.SecretProperties = run_.SecretProperties;
  if (installed && run_.InstallMode) {
    control_.WriteToRun(
        [&](RunContext& ctx) { in.AdvertiseMarker = HasAdvertiseMarker(ctx, run_.AdvertiseMode); });
  }
  const std::string command_line = InstallerCommandLine(in);
  if (params.IsPatch) {
    installer.AddSource(params.ProductCode, "", params.PatchSourceFolder);
    installer.AddSource(params.ProductCode, GetCurrentUserAccount(*ctx_.seams.system_info),
                        params.PatchSourceFolder);
    PinStep(PinStepKind::kA);
    RecordInstallerResult(*ctx_.seams.system_info,
                          installer.ApplyPatch(params.PackagePath, command_line), run_.Outcome);
    if (!run_.Outcome.Failed) PinStep(PinStepKind::kB);
    return;
  }
  PinStep(PinStepKind::kA);
  const uint32_t code =
      UnlessBusy([&] { return installer.InstallProduct(params.PackagePath, command_line); });
  RecordInstallerResult(*ctx_.seams.system_info, code, run_.Outcome);
  if (run_.InstallMode) {
    if (!run_.Outcome.Failed) PinStep(PinStepKind::kB);
  } else if (run_.Outcome.Failed) {
    PinStep(PinStepKind::kC);
  }
}

void TMSIThread::Execute() {
  const InstallerRunParams& params = run_.Params;
  platform::Installer& installer = *ctx_.seams.installer;
  edits_.CleanTempPackages(params.ProductCode);
  PrepareFolders();
  control_.ReportProgress(kProgressText, 0, 100, 0);
  {
    PropertyExchangeFile exchange(ctx_, PropertyExchangePath(ctx_.TempFolder, params.ProductCode),
                                  ExchangeText());
    control_.ReportProgress(kProgressText, 50, 100, 0);
    if (!params.IsPatch) {
      control_.WriteToRun([&](RunContext& ctx) {
        run_.SecretProperties = QueuedSecretProperties(ctx.Installer);
        edits_.WriteMsiProperties(params.PackagePath);
      });
    }
    control_.ReportProgress(kProgressText, 100, 100, 0);
    std::string platform;
    control_.WriteToRun([&](RunContext& ctx) { platform = ctx.Views.PackagePlatform; });
    edits_.SetComponentBitness(params.PackagePath, platform);
    edits_.SetMsiWordCount(params.PackagePath);
    const bool installed =
        installer.QueryProductState(params.ProductCode) == platform::kInstallStateDefault;
    if (!IsExactlyTrue(control_, "Quib_thCancelled")) {
      WriteRunHeader();
      installer.SetInternalUi(kUiLevelNoneWithSourceResolution);
      InstallerUi ui{ctx_, control_, ui_state_,
                     [this](const std::string& text, int64_t position, int64_t max, int64_t min) {
                       return ReportInstallerProgress(control_, text, position, max, min);
                     }};
      installer.SetExternalUi(
          [&ui](uint32_t type, const std::string& message) {
            return MsiExternalUIHandler(ui, type, message);
          },
          kInstallMessageFilter);
      // The handler refers to this run's state: it is taken away whatever ends the run.
      struct HandlerScope {
        platform::Installer& installer;
        ~HandlerScope() { installer.SetExternalUi(nullptr, 0); }
      } handler_scope{installer};
      if (IsRemoval()) {
        edits_.UpdateProductSourceList(params.ProductCode, run_.MsiFolder, params.DataFolder,
                                       run_.MediaPath);
      }
      run_.SourceList = QuotedIf(run_.QuoteMsiFolder || run_.QuoteDataFolder,
                                 run_.MsiFolder + ";" + params.DataFolder);
      Transaction(installed);
    }
  }
  if (run_.Outcome.Failed && run_.Outcome.ErrorText.empty()) {
    run_.Outcome.ErrorText = FallbackErrorText(ctx_.Messages, ui_state_.LastInstallerMessage);
  }
  control_.Synchronize([this] { MarkInstallerFinished(ctx_.VariableStore); });
}

}  // namespace qex
