#pragma once

#include "setup/run/dialog_host.h"
#include "setup/run/engine_cache_host.h"
#include "setup/run/installer_host.h"
#include "setup/run/language_host.h"
#include "setup/run/native_install.h"
#include "setup/run/plug_in_host.h"
#include "setup/run/program_workers.h"
#include "setup/run/prologue_host.h"

namespace qex {

// What the statement loop asks of the parts of the setup program around it, one interface per
// part. The program entry hands one to RunScript; tests hand a scripted one.
class ScriptHost : public PrologueHost {
 public:
  virtual ~ScriptHost() = default;

  virtual DialogHost& Dialogs() = 0;
  virtual EngineCacheHost& EngineCache() = 0;
  virtual LanguageHost& Languages() = 0;
  virtual PlugInHost& PlugIns() = 0;
  // The workers of the program and archive statements.
  virtual ProgramWorkers& Programs() = 0;
  // The native install engine.
  virtual NativeInstall& Native() = 0;
  // The Windows Installer path.
  virtual InstallerHost& WindowsInstaller() = 0;
};

}  // namespace qex
