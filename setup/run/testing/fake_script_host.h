#pragma once

#include <string>
#include <vector>

#include "setup/run/script_host.h"
#include "setup/run/testing/fake_dialog_host.h"
#include "setup/run/testing/fake_engine_cache_host.h"
#include "setup/run/testing/fake_installer_host.h"
#include "setup/run/testing/fake_language_host.h"
#include "setup/run/testing/fake_native_install.h"
#include "setup/run/testing/fake_plug_in_host.h"
#include "setup/run/testing/fake_program_workers.h"

namespace qex {

// A scripted host for tests: one fake per part, the calls of the dialogs, the engine cache, the
// languages and the plug-ins recorded in `calls` as short texts, in order.
class FakeScriptHost : public ScriptHost {
 public:
  DialogHost& Dialogs() override { return dialogs; }
  EngineCacheHost& EngineCache() override { return cache; }
  LanguageHost& Languages() override { return languages; }
  PlugInHost& PlugIns() override { return plug_ins; }
  ProgramWorkers& Programs() override { return programs; }
  NativeInstall& Native() override { return native; }
  InstallerHost& WindowsInstaller() override { return installer; }

  int CompileScript(std::string& message) override {
    message = compile_message;
    return compile_result;
  }

  bool Called(const std::string& call) const {
    for (const std::string& made : calls) {
      if (made == call) return true;
    }
    return false;
  }

  std::vector<std::string> calls;
  FakeDialogHost dialogs{calls};
  FakeEngineCacheHost cache{calls};
  FakeLanguageHost languages{calls};
  FakePlugInHost plug_ins{calls};
  FakeProgramWorkers programs;
  FakeNativeInstall native;
  FakeInstallerHost installer;
  // The calls of the prologue and the bootstrap (components, selections, pins).
  std::vector<std::string> prologue_calls;
  int compile_result = -1;
  std::string compile_message = "Script compiled successfully";
};

}  // namespace qex
