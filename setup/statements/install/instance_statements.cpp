/*
 * Carries out three small statements: one gives the package new product and package codes so that
 * it can install as a further instance, one stores in a variable whether a product is installed,
 * and one picks the package's platform.
 */
#include "setup/statements/install/instance_statements.h"

#include <string>

#include "setup/native/native_log_writer.h"
#include "setup/system/file_checks.h"
#include "setup/system/guid_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {

void StatementTransformInstance(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  if (!SameTextAscii(GetVariable(ctx.VariableStore, "NEWINSTANCE"), "TRUE")) return;
  const std::string& package = ctx.Prologue.InstallerPackagePath;
  const std::string patch = ExtractFilePath(package) + ExtractFileNameNoExt(package) + ".msp";
  // A patch beside the package, such as setup.msp next to setup.msi, keeps the existing codes.
  if (FileExistsAnsi(*ctx.seams.file_system, patch)) return;
  ctx.Script.ProductCode = NewGuidText(*ctx.seams.system_info);
  ctx.Script.PackageCode = NewGuidText(*ctx.seams.system_info);
  ctx.Installer.NewInstance = true;
  run.host.EngineCache().RunBootstrap();
}

void StatementIsMsiSetupInstalled(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string product_code =
      ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  // An advertised or absent product counts as not installed.
  const bool installed = IsProductInstalled(ctx, product_code) == platform::kInstallStateDefault;
  const std::string name = VariableName(run.Param(2));
  DefineVariable(ctx, name, "Is MSI Setup Installed Action");
  UpdateVariable(ctx, name, BoolToText(installed), "MsiQueryProductState");
}

void StatementSet64BitMode(ScriptRun& run) {
  constexpr const char* kPlatforms[] = {"Win32", "ia64", "x64"};
  // There is no early exit, so the last TRUE wins; with no TRUE the earlier platform stays.
  for (int index = 1; index <= 3; ++index) {
    if (run.Param(index) == "TRUE") run.ctx.Views.PackagePlatform = kPlatforms[index - 1];
  }
}

}  // namespace qex
