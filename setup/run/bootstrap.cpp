/*
 * Fills the prologue state and the setup variables from the product's identity, Windows
 * Installer's answers and the files of earlier runs. The identity comes first, since the folders,
 * the installer queries and the old instance lookup are built from it. The upgrade answer then
 * decides whether maintenance is considered, and maintenance decides between loading installed
 * data and resetting to defaults. The older instance is examined last, so its files can replace
 * what was loaded before. Values are written afresh on each call, which lets the whole sequence be
 * repeated.
 */
#include "setup/run/bootstrap.h"

#include <vector>

#include "setup/components/component_table.h"
#include "setup/components/feature_selections.h"
#include "setup/run/engine_cache.h"
#include "setup/run/run_end.h"
#include "setup/script/compile_constants.h"
#include "setup/system/file_checks.h"
#include "setup/system/module_paths.h"
#include "setup/system/text_file_lines.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/property_record.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

void Set(RunContext& ctx, const char* name, const std::string& value) {
  SetVariable(ctx, name, value, kBootstrapSource);
}

// Without a readable file the compiled identity stays as it is.
void ApplyInstanceFile(RunContext& ctx) {
  auto lines = ReadTextFileLines(*ctx.seams.file_system, ctx.ExeFolder + "instance.dat");
  if (!lines) return;
  // Makes the three reads below valid for a file of any length: a missing line becomes an empty
  // text, and further lines are dropped.
  lines->resize(3);
  ctx.Script.ProductCode = (*lines)[0];
  ctx.Script.PackageCode = (*lines)[1];
  ctx.Script.ProductTitle = (*lines)[2];
}

// The product is installed from another package: Windows Installer knows the product, its
// package code differs, and it still answers installed after that query.
bool NeedsUpgrade(RunContext& ctx) {
  platform::Installer& installer = *ctx.seams.installer;
  const std::string& product = ctx.Script.ProductCode;
  if (installer.QueryProductState(product) != platform::kInstallStateDefault) return false;
  auto installed_package = installer.ProductInfo(product, "PackageCode");
  // A product without a readable package code counts as no upgrade, so RunBootstrap goes on to
  // treat it as maintenance if it is installed. The comparison ignores case, as package codes may
  // be stored in either.
  if (!installed_package || SameTextAscii(*installed_package, ctx.Script.PackageCode)) {
    return false;
  }
  return installer.QueryProductState(product) == platform::kInstallStateDefault;
}

bool IsInstalled(RunContext& ctx) {
  return ctx.seams.installer->QueryProductState(ctx.Script.ProductCode) ==
         platform::kInstallStateDefault;
}

// The feature selections, pin list and installer properties an installed product left.
void LoadInstalledState(RunContext& ctx, ScriptHost& host, const std::string& package_folder) {
  LoadInstalledSelections(ctx, package_folder + ctx.BaseName + ".dat");
  LoadPinListWhenPresent(ctx, package_folder + ctx.BaseName + ".lnk");
  LoadInstallerPropertiesWhenPresent(ctx, package_folder + ctx.BaseName + ".par");
}

// The selections file of an older instance in its registered folder: the only *.dat other than
// instance.dat, or of several the first whose .exe, .res, .msi and .par lie beside it.
std::string OldSelectionsBase(platform::FileSystem& fs, const std::string& folder) {
  std::vector<std::string> bases;
  for (const platform::FoundEntry& entry : fs.Find(folder + "*.dat")) {
    if ((entry.attributes & platform::kFileAttributeDirectory) != 0) continue;
    if (SameTextAscii(entry.name, "instance.dat")) continue;
    // Cuts off the four characters of ".dat", so "b.dat" becomes the folder followed by "b", ready
    // for the other extensions.
    bases.push_back(folder + entry.name.substr(0, entry.name.size() - 4));
  }
  // A single candidate is taken without looking for its companion files; they only serve to choose
  // between several.
  if (bases.size() == 1) return bases[0];
  for (const std::string& base : bases) {
    bool complete = true;
    for (const char* extension : {".exe", ".res", ".msi", ".par"}) {
      complete = complete && FileExistsAnsi(fs, base + extension);
    }
    if (complete) return base;
  }
  return std::string();
}

}  // namespace

// The present list is kept when the file is absent or cannot be read.
void LoadPinListWhenPresent(RunContext& ctx, const std::string& file) {
  if (!FileExistsAnsi(*ctx.seams.file_system, file)) return;
  auto lines = ReadTextFileLines(*ctx.seams.file_system, file);
  if (lines) ctx.Native.InstalledPinList = std::move(*lines);
}

void LoadInstallerPropertiesWhenPresent(RunContext& ctx, const std::string& file) {
  if (!FileExistsAnsi(*ctx.seams.file_system, file)) return;
  auto lines = ReadTextFileLines(*ctx.seams.file_system, file);
  if (lines) ctx.Prologue.InstallerProperties = LoadedPropertyRecord(ctx, *lines);
}

void RunBootstrap(RunContext& ctx, ScriptHost& host) {
  PrologueState& state = ctx.Prologue;
  ApplyInstanceFile(ctx);
  const CompiledScript& script = ctx.Script;
  Set(ctx, "PRODUCTCODE", script.ProductCode);
  Set(ctx, "REVISIONCODE", script.PackageCode);

  // The rights of the current user choose the default here. Maintenance asks UseAllUsersCache
  // instead, so its folder can differ from this one.
  const bool all_users = DefaultAllUsers(*ctx.seams.system_info);
  state.DefaultTargetFolder = DefaultTargetRoot(ctx) + script.ProductTitle + "\\";
  const std::string package_folder = GetEngineCacheRoot(ctx, all_users) + script.PackageCode + "\\";
  state.PackageFolder = package_folder;
  Set(ctx, "UNINSTALLLINK", package_folder + ExtractFileName(ParamStrSafe(ctx.seams, 0)));
  Set(ctx, "ENGINECACHE", package_folder);

  state.MediaRoot = ctx.SourceRoot;
  // In this mode the files are used from the cache. The copy source is taken from SetupDataFolder,
  // not from SourceRoot, because SourceRoot already points into the cache when the bootstrap runs
  // again.
  if (script.CacheMode == 2) {
    state.MediaCopySource = ctx.SetupDataFolder;
    ctx.SourceRoot = package_folder;
    state.MediaRoot = package_folder;
  }
  Set(ctx, "DATADIR", ctx.SourceRoot);

  const bool needs_upgrade = NeedsUpgrade(ctx);
  Set(ctx, "NEEDSUPGRADE", BoolToText(needs_upgrade));
  bool maintenance = false;
  // Cleared on each run, so an earlier upgrade answer cannot linger after the cache folder
  // changes.
  state.LoadOldData = false;
  if (needs_upgrade) {
    state.LoadOldData =
        SameTextAscii(ExpandConstants(script.CompileConstants, "#LOADOLDDATA#"), "TRUE");
  } else {
    // Only asked when no upgrade is due, so NEEDSUPGRADE and MAINTENANCE are never both true.
    maintenance = IsInstalled(ctx);
  }
  Set(ctx, "MAINTENANCE", BoolToText(maintenance));

  if (maintenance) {
    const std::string cache_folder =
        GetEngineCacheRoot(ctx, UseAllUsersCache(ctx, host, state.InstallerPackagePath)) +
        script.PackageCode + "\\";
    LoadInstalledState(ctx, host, cache_folder);
  } else {
    // An upgrade takes this path too. What an earlier run loaded is cleared before the defaults
    // are set.
    ClearComponents(ctx.Components);
    DefinePredefinedComponent(ctx);
    ClearInstalledSize(ctx.Components);
    state.InstallerProperties.clear();
    Set(ctx, "TARGETDIR", state.DefaultTargetFolder);
    Set(ctx, "STARTMENU", script.ProductTitle);
    Set(ctx, "ALLUSERS", BoolToText(all_users));
    const std::string selections = package_folder + ctx.BaseName + ".dat";
    if (FileExistsAnsi(*ctx.seams.file_system, selections)) {
      // Has to follow the defaults above, because the selections can carry their own target
      // folder, which would otherwise be overwritten.
      LoadFeatureSelections(ctx, selections, SelectionsLoad::kDirect);
    }
  }

  Set(ctx, "NATIVE_OLDLOG", "");
  const std::string registered = GetRegisteredPackageFolder(ctx);
  // A registered folder named after the current package code is this very package, not an older
  // one. The trailing backslash is removed first, since the file name after it would be empty.
  if (!registered.empty() && host.EngineCache().NativeChangeLogsExist(registered) &&
      !SameTextAscii(ExtractFileName(RemoveBackslash(registered)), script.PackageCode)) {
    Set(ctx, "NATIVE_OLDLOG", AddBackslash(registered) + script.ProductCode);
  }
  if (!registered.empty() && DirectoryExistsAnsi(*ctx.seams.file_system, registered)) {
    std::string base = OldSelectionsBase(*ctx.seams.file_system, AddBackslash(registered));
    if (!base.empty()) {
      // Old selections are taken only for an upgrade that asks for them, while the old pin list is
      // loaded in every case and replaces the one maintenance may have loaded.
      if (state.LoadOldData) LoadFeatureSelections(ctx, base + ".dat", SelectionsLoad::kDirect);
      LoadPinListWhenPresent(ctx, base + ".lnk");
    }
  }
  Set(ctx, "RECOMMENDEDUPGRADE",
      BoolToText(!GetVariable(ctx.VariableStore, "NATIVE_OLDLOG").empty()));

  SetVariable(ctx, "NEWINSTANCE", "FALSE", kInitializationSource);
  // An instance.dat beside the executable means that the run already belongs to a known instance,
  // so the value stays FALSE even for an installed product.
  if (!FileExistsAnsi(*ctx.seams.file_system, ctx.ExeFolder + "instance.dat") &&
      (maintenance || needs_upgrade)) {
    SetVariable(ctx, "NEWINSTANCE", "TRUE", kInitializationSource);
  }
}

}  // namespace qex
