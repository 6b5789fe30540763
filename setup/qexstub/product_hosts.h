#pragma once

#include <optional>
#include <string>
#include <vector>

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
// the dialog runtime and the executor are in this program, dialogs are not preloaded and a run
// of the script is its prologue.
class ProductStubHost : public StubHost {
 public:
  ProductStubHost(RunContext& ctx, StartupUi& ui) : ctx_(ctx), prologue_host_(ctx, ui) {}

  bool ExtractArchive(const std::string& archive, const std::string& folder,
                      std::string& error_text) override;
  void InitDialogs(const std::string&) override {}
  void LoadDialog(const std::string&, const std::string&) override {}
  void RunScript(const std::string& msi_path) override;

 private:
  RunContext& ctx_;
  ProductPrologueHost prologue_host_;
};

}  // namespace qex
