#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/actions/workers/program_worker_runner.h"
#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/dialogs/runtime/dialog_sequence.h"
#include "setup/installer/driver/apply_installer_changes.h"
#include "setup/installer/driver/package_edit_functions.h"
#include "setup/media/media_acquisition.h"
#include "setup/media/web_media_downloader.h"
#include "setup/native/actions/native_action_table.h"
#include "setup/native/native_actions.h"
#include "setup/native/native_prompts.h"
#include "setup/native/native_spooler.h"
#include "setup/run/script_host.h"
#include "setup/script/statement_catalogue.h"
#include "setup/startup/startup_ui.h"
#include "setup/startup/stub_host.h"
#include "setup/statements/built_in_statements.h"

namespace qex {

// The dialog runtime as the run sees it: dialogs, the progress on them and the tray icon.
class ProductDialogHost : public DialogHost {
 public:
  ProductDialogHost(RunContext& ctx, DialogRuntime& dialogs)
      : ctx_(ctx), dialogs_(dialogs), sequence_(dialogs) {}

  void ProcessMessages() override { ctx_.seams.ui->ProcessMessages(); }
  bool DialogShown() override { return sequence_.DialogShown(); }
  void ShowProgress(const std::string& text, int position) override;
  void UpdateProgressDialog(const std::string& text, int position) override;
  void SetProgressPause(bool pause, bool as_error) override;
  int DisplayDialog(int statement_index, DialogDisplayMode mode,
                    std::string& custom_result) override {
    return sequence_.DisplayDialog(statement_index, mode, custom_result);
  }
  void HideDialog() override { sequence_.HideDialog(); }
  void FreeDialogs() override { dialogs_.FreeDialogs(); }
  void HideTrayIcon() override;
  TTaskScheduler& TaskScheduler() override { return dialogs_.TaskScheduler(); }
  void MinimizeToTray() override { dialogs_.MinimizeToTray(); }
  void RestoreFromTray() override { dialogs_.RestoreFromTray(); }

 private:
  RunContext& ctx_;
  DialogRuntime& dialogs_;
  DialogSequence sequence_;
};

// The engine cache and the installed instance; the bootstrap runs with the whole script host.
class ProductEngineCacheHost : public EngineCacheHost {
 public:
  // `media_forms` asks the retry questions of the media acquisition; without them no media
  // can be fetched.
  ProductEngineCacheHost(RunContext& ctx, ScriptHost& script_host, WorkerRuntime& workers,
                         MediaRetryForms* media_forms)
      : ctx_(ctx), script_host_(script_host), downloader_(ctx) {
    if (media_forms != nullptr) {
      media_.emplace(ctx, workers, downloader_, *media_forms, ArchiveMediaExtractor(ctx));
    }
  }

  std::string EngineCacheRoot(bool all_users) override;
  std::string UninstallCommand(const std::string& title, bool all_users) override;
  bool TryCacheFolder(const std::string& folder) override;
  void RunBootstrap() override;
  bool NativeChangeLogsExist(const std::string& package_folder) override;
  void DeleteSupportFolder() override;
  // The statement's media from the current web media block, with the run's proxy values.
  void PrepareInstallerCache(const std::string& media_folder) override;

 private:
  RunContext& ctx_;
  ScriptHost& script_host_;
  WebMediaDownloader downloader_;
  std::optional<MediaAcquisition> media_;
};

// The run language: its translations (the dialogs' captions follow it) and the chooser.
class ProductLanguageHost : public LanguageHost {
 public:
  ProductLanguageHost(RunContext& ctx, StartupUi& ui, DialogRuntime& dialogs)
      : ctx_(ctx), ui_(ui), dialogs_(dialogs) {}

  std::string LoadLanguage(const std::string& language) override;
  std::optional<int> ChooseLanguage(const std::vector<std::string>& languages,
                                    int selected) override;

 private:
  RunContext& ctx_;
  StartupUi& ui_;
  DialogRuntime& dialogs_;
};

// Plug-in statements, each run on a worker.
class ProductPlugInHost : public PlugInHost {
 public:
  ProductPlugInHost(RunContext& ctx, ScriptHost& script_host, WorkerRuntime& workers)
      : ctx_(ctx), script_host_(script_host), workers_(workers) {}

  bool RunPlugInStatement(int statement_index) override;

 private:
  RunContext& ctx_;
  ScriptHost& script_host_;
  WorkerRuntime& workers_;
};

// The statement loop's calls into the parts of the setup program around it. The pin list is not
// part of this program yet.
class ProductScriptHost : public ScriptHost {
 public:
  // `statements` is the catalogue the script is validated against.
  ProductScriptHost(RunContext& ctx, StartupUi& ui, DialogRuntime& dialogs,
                    const StatementCatalogue& statements, MediaRetryForms* media_forms = nullptr)
      : ctx_(ctx),
        statements_(statements),
        workers_(ctx),
        dialog_host_(ctx, dialogs),
        cache_host_(ctx, *this, workers_, media_forms),
        language_host_(ctx, ui, dialogs),
        plug_in_host_(ctx, *this, workers_),
        programs_(ctx, workers_),
        native_prompts_(ctx),
        native_(ctx, workers_, native_table_, native_prompts_, statements),
        package_edits_(ctx),
        installer_(ctx, workers_, package_edits_) {
    AddNativeActions(native_table_);
  }

  DialogHost& Dialogs() override { return dialog_host_; }
  EngineCacheHost& EngineCache() override { return cache_host_; }
  LanguageHost& Languages() override { return language_host_; }
  PlugInHost& PlugIns() override { return plug_in_host_; }
  ProgramWorkers& Programs() override { return programs_; }
  NativeInstall& Native() override { return native_; }
  InstallerHost& WindowsInstaller() override { return installer_; }

  int CompileScript(std::string& message) override;
  // Parts not built yet answer with nothing; the README's list of what the program does not do
  // yet names each of these entries.

 private:
  RunContext& ctx_;
  const StatementCatalogue& statements_;
  WorkerRuntime workers_;
  ProductDialogHost dialog_host_;
  ProductEngineCacheHost cache_host_;
  ProductLanguageHost language_host_;
  ProductPlugInHost plug_in_host_;
  ProgramWorkerRunner programs_;
  // The native install engine; it rolls back what this run changed when a cancel stops the run.
  NativeActionTable native_table_;
  ChoiceBoxNativePrompts native_prompts_;
  NativeEngine native_;
  // The Windows Installer path.
  PackageEditFunctions package_edits_;
  InstallerDriver installer_;
};

// The start-up's calls into the archive library, the dialog runtime and the executor.
class ProductStubHost : public StubHost {
 public:
  ProductStubHost(RunContext& ctx, StartupUi& ui, DialogRuntime& dialogs,
                  MediaRetryForms* media_forms = nullptr)
      : ctx_(ctx),
        statements_(BuiltInStatements()),
        script_host_(ctx, ui, dialogs, statements_, media_forms),
        dialogs_(dialogs) {}

  bool ExtractArchive(const std::string& archive, const std::string& folder,
                      std::string& error_text) override;
  void InitDialogs(const std::string& support_folder) override {
    dialogs_.InitDialogs(support_folder);
  }
  void LoadDialog(const std::string& key, const std::string& file) override {
    dialogs_.LoadDialog(key, file);
  }
  void RunScript(const std::string& msi_path) override;

 private:
  RunContext& ctx_;
  StatementCatalogue statements_;
  ProductScriptHost script_host_;
  DialogRuntime& dialogs_;
};

}  // namespace qex
