#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/dialogs/dialog_runtime.h"
#include "setup/engine/prologue_host.h"
#include "setup/engine/run_context.h"
#include "setup/engine/startup_ui.h"
#include "setup/engine/stub_host.h"

namespace qex {

// The prologue's calls into the engine parts of the setup program. Script validation, the
// component lists, the pin list, the native change logs and the installer's property queue are
// not part of this program yet: validation accepts every script, the others hold nothing.
class ProductPrologueHost : public PrologueHost {
 public:
  ProductPrologueHost(RunContext& ctx, StartupUi& ui) : ctx_(ctx), ui_(ui) {}

  int CompileScript() override { return -1; }
  void ClearComponents() override {}
  void DefineComponent(const std::string&) override {}
  void LoadFeatureSelections(const std::string&) override {}
  void SumInstalledSize() override {}
  void ClearInstalledSize() override {}
  bool UseAllUsersCache(const std::string& msi_path) override;
  void LoadPinList(const std::string&) override {}
  bool NativeChangeLogsExist(const std::string&) override { return false; }
  void QueueInstallerProperty(const std::string&, const std::string&) override {}
  std::optional<int> ChooseLanguage(const std::vector<std::string>& languages,
                                    int selected) override;
  void FinishRun() override;

 private:
  RunContext& ctx_;
  StartupUi& ui_;
};

// The start-up's calls into the archive library, the dialog runtime and the executor. Until
// the executor is in this program, a run of the script is its prologue.
class ProductStubHost : public StubHost {
 public:
  ProductStubHost(RunContext& ctx, StartupUi& ui, DialogRuntime& dialogs)
      : ctx_(ctx), prologue_host_(ctx, ui), dialogs_(dialogs) {}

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
  ProductPrologueHost prologue_host_;
  DialogRuntime& dialogs_;
};

}  // namespace qex
