#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/actions/workers/program_worker_runner.h"
#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/dialogs/dialog_runtime.h"
#include "setup/dialogs/dialog_sequence.h"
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

// The statement loop's calls into the parts of the setup program around it. The pin list is not
// part of this program yet.
class ProductScriptHost : public ScriptHost {
 public:
  // `statements` is the catalogue the script is validated against.
  ProductScriptHost(RunContext& ctx, StartupUi& ui, DialogRuntime& dialogs,
                    const StatementCatalogue& statements)
      : ctx_(ctx),
        ui_(ui),
        dialogs_(dialogs),
        statements_(statements),
        sequence_(dialogs),
        workers_(ctx),
        programs_(ctx, workers_),
        native_prompts_(ctx),
        native_(ctx, workers_, native_table_, native_prompts_) {
    AddNativeActions(native_table_);
  }

  void ProcessMessages() override { ui_.ProcessMessages(); }
  bool DialogShown() override { return sequence_.DialogShown(); }
  void ShowProgress(const std::string& text, int position) override;
  void UpdateProgressDialog(const std::string& text, int position) override;
  void SetProgressPause(bool pause, bool as_error) override;
  int DisplayDialog(int statement_index, DialogDisplayMode mode,
                    std::string& custom_result) override {
    return sequence_.DisplayDialog(statement_index, mode, custom_result);
  }
  void HideDialog() override { sequence_.HideDialog(); }
  void HideTrayIcon() override;
  void FreeDialogs() override { dialogs_.FreeDialogs(); }
  bool RunPlugInStatement(int statement_index) override;
  std::string EngineCacheRoot(bool all_users) override;
  std::string UninstallCommand(const std::string& title, bool all_users) override;
  bool TryCacheFolder(const std::string& folder) override;
  void RunBootstrap() override;
  std::string LoadLanguage(const std::string& language) override;
  // Parts not built yet answer with nothing; the README's list of what the program does not do
  // yet names each of these entries (here and below).
  void EmptyCachedMedia(const std::string&) override {}
  void DeleteSupportFolder() override;
  ProgramWorkers& Programs() override { return programs_; }
  NativeInstall& Native() override { return native_; }
  void MinimizeToTray() override { dialogs_.MinimizeToTray(); }
  void RestoreFromTray() override { dialogs_.RestoreFromTray(); }
  // Media acquisition is not built yet: a statement that needs media fails.
  void PrepareInstallerCache(const std::string& media_folder) override;

  int CompileScript(std::string& message) override;
  void LoadPinList(const std::string&) override {}
  bool NativeChangeLogsExist(const std::string& package_folder) override;
  std::optional<int> ChooseLanguage(const std::vector<std::string>& languages,
                                    int selected) override;

 private:
  RunContext& ctx_;
  StartupUi& ui_;
  DialogRuntime& dialogs_;
  const StatementCatalogue& statements_;
  DialogSequence sequence_;
  WorkerRuntime workers_;
  ProgramWorkerRunner programs_;
  // The native install engine; it rolls back what this run changed when a cancel stops the run.
  NativeActionTable native_table_;
  ChoiceBoxNativePrompts native_prompts_;
  NativeEngine native_;
};

// The start-up's calls into the archive library, the dialog runtime and the executor.
class ProductStubHost : public StubHost {
 public:
  ProductStubHost(RunContext& ctx, StartupUi& ui, DialogRuntime& dialogs)
      : ctx_(ctx),
        statements_(BuiltInStatements()),
        script_host_(ctx, ui, dialogs, statements_),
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
